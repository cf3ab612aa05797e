/*
 * Splits a stream's bytes into records and writes records back as text. Next calls ReadField until
 * its result says that no comma promised another field. Both take their bytes through Get and
 * Peek, which hand out what the byte-order mark check left in pending_ before going on with the
 * stream. line_ also counts the breaks inside quotes, so Next notes a record's line before reading
 * its fields.
 */
#include "core/CsvReader.h"

#include <ostream>

namespace quiremont {
namespace {

constexpr int kEnd = std::char_traits<char>::eof();
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsLineBreak(int c) { return c == '\r' || c == '\n'; }

void WriteField(std::ostream& out, const std::string& field) {
    if (field.find_first_of(",\"\r\n") == std::string::npos) {
        out << field;
        return;
    }
    out << '"';
    for (char c : field) {
        if (c == '"') out << '"';
        out << c;
    }
    out << '"';
}

}  // namespace

CsvReader::CsvReader(std::istream& in) : in_(*in.rdbuf()) {}

int CsvReader::Get() {
    if (pendingAt_ < pending_.size())
        return std::char_traits<char>::to_int_type(pending_[pendingAt_++]);
    return in_.sbumpc();
}

int CsvReader::Peek() {
    if (pendingAt_ < pending_.size())
        return std::char_traits<char>::to_int_type(pending_[pendingAt_]);
    return in_.sgetc();
}

// A line break just read: CRLF counts as one.
void CsvReader::EndLine(int c) {
    if (c == '\r' && Peek() == '\n') Get();
    ++line_;
}

void CsvReader::SkipByteOrderMark() {
    for (char expected : kByteOrderMark) {
        if (in_.sgetc() != std::char_traits<char>::to_int_type(expected)) return;
        // A partial match stays in pending_: of a text that starts EF BB 41, the first two bytes
        // wait there and the third is still in the stream, so the first field gets all three in
        // order.
        pending_ += static_cast<char>(in_.sbumpc());
    }
    hadByteOrderMark_ = true;
    pending_.clear();
}

// One field into `field`; true when a comma follows it, false at the end of the record.
bool CsvReader::ReadField(std::string& field, CsvRecord& record) {
    field.clear();
    if (Peek() == '"') {
        Get();
        for (;;) {
            const int c = Get();
            if (c == kEnd) {
                record.unclosedQuote = true;
                return false;
            }
            if (c == '"') {
                // A quote right after this one makes the pair a single character; otherwise the
                // field's quoting ends: "a""b"c reads as a"bc.
                if (Peek() != '"') break;
                Get();
            }
            field += static_cast<char>(c);
            if (c == '\r' && Peek() == '\n') field += static_cast<char>(Get());
            if (IsLineBreak(c)) ++line_;
        }
    }
    for (;;) {
        const int c = Get();
        if (c == kEnd) return false;
        if (c == ',') return true;
        if (IsLineBreak(c)) {
            EndLine(c);
            return false;
        }
        field += static_cast<char>(c);
    }
}

bool CsvReader::Next(CsvRecord& record) {
    if (!started_) {
        started_ = true;
        SkipByteOrderMark();
    }
    // Tested between records only, so a text of "a," gives two fields, the second empty.
    if (Peek() == kEnd) return false;
    record.line = line_;
    record.unclosedQuote = false;
    std::size_t count = 0;
    bool more = true;
    while (more) {
        // Strings of the record before are reused with their memory; the resize below cuts those
        // left over when this record has fewer fields.
        if (record.fields.size() <= count) record.fields.emplace_back();
        more = ReadField(record.fields[count++], record);
    }
    record.fields.resize(count);
    return true;
}

void WriteCsvRecord(std::ostream& out, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out << ',';
        WriteField(out, fields[i]);
    }
    out << "\r\n";
}

}  // namespace quiremont
