#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace quiremont {

// One record of a CSV text: its fields, and the line of the text it starts on (the first
// line is 1). A quoted field that holds line breaks makes a record span several lines.
struct CsvRecord {
    std::vector<std::string> fields;
    std::int64_t line = 0;
    // The text ended inside a quoted field: the last field holds what came after its quote.
    bool unclosedQuote = false;
};

// Reads CSV as spreadsheets write it (RFC 4180), one record at a time, keeping nothing of
// the records before: fields apart by commas, records by CRLF, LF or a lone CR; a field
// in double quotes may hold commas, line breaks (kept as they stand) and "" for one
// quote. A UTF-8 byte-order mark at the very start is dropped. Bytes are passed on
// as they come, so text in any encoding that keeps ASCII's commas and quotes survives.
// Odd input that spreadsheets do not write is read, not refused: a quote inside an
// unquoted field is kept as a character, and text after a closing quote is added to the
// field. A line break at the end of the text ends the last record; it starts none.
class CsvReader {
public:
    explicit CsvReader(std::istream& in);

    // The next record into `record`; false at the end of the text.
    bool Next(CsvRecord& record);
    // Whether the text began with a UTF-8 byte-order mark (known after the first Next).
    bool HadByteOrderMark() const { return hadByteOrderMark_; }

private:
    int Get();
    int Peek();
    void EndLine(int c);
    bool ReadField(std::string& field, CsvRecord& record);
    void SkipByteOrderMark();

    std::streambuf& in_;
    std::string pending_;  // bytes read while looking for the byte-order mark, not one
    std::size_t pendingAt_ = 0;
    std::int64_t line_ = 1;
    bool started_ = false;
    bool hadByteOrderMark_ = false;
};

// Writes one record: a field that holds a comma, a quote, CR or LF is quoted, with its
// quotes doubled; records end with CRLF, as RFC 4180 has them.
void WriteCsvRecord(std::ostream& out, const std::vector<std::string>& fields);

}  // namespace quiremont
