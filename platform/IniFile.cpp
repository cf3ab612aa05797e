#include "platform/IniFile.h"

#include <array>
#include <cstdio>
#include <system_error>

#include "platform/ReadOnlyFile.h"
#include "platform/TextDecoding.h"

namespace quiremont {
namespace {

// A header line, blanks trimmed, starts with "[".
std::string_view HeaderName(std::string_view line) {
    const std::string_view name = line.substr(1);
    return TrimBlanks(name.substr(0, name.find(']')));
}

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The first `limit` code points of a valid UTF-8 text.
std::string_view FirstCodePoints(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text;  // no more code points than bytes
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool startsCodePoint = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (startsCodePoint && count++ == limit) return text.substr(0, i);
    }
    return text;
}

bool IsLineEnd(char c) {
    // One comparison for nearly every character: line ends lie at or below '\r'.
    return static_cast<unsigned char>(c) <= '\r' && (c == '\n' || c == '\r' || c == '\0');
}

// The bytes of a stream from where it stands, and from there again.
class StreamBytes {
public:
    explicit StreamBytes(std::istream& in) : in_(in), start_(in.tellg()) {}

    std::size_t Read(std::array<char, kIniBlockSize>& block) {
        in_.read(block.data(), block.size());
        return static_cast<std::size_t>(in_.gcount());
    }
    void Rewind() {
        in_.clear();
        in_.seekg(start_);
    }

private:
    std::istream& in_;
    std::istream::pos_type start_;
};

// The bytes of a file from its start, and from there again.
class FileBytes {
public:
    explicit FileBytes(std::FILE* file) : file_(file) {}

    std::size_t Read(std::array<char, kIniBlockSize>& block) {
        return std::fread(block.data(), 1, block.size(), file_);
    }
    void Rewind() { std::rewind(file_); }

private:
    std::FILE* file_;
};

// Reads blocks of bytes, decodes them, and hands each complete line on.
class Parser {
public:
    Parser(const IniKeyHandler& onKey, const IniSectionHandler& onSection)
        : onKey_(onKey), onSection_(onSection) {}

    template <typename Bytes>
    void Read(Bytes& in) {
        std::array<char, kIniBlockSize> block;
        const std::size_t first = in.Read(block);
        const auto mark = FindByteOrderMark(std::string_view(block.data(), first));
        TextDecoder decoder(mark ? mark->encoding : EncodingWithoutMark(in, block, first));
        std::string_view bytes(block.data(), first);
        bytes.remove_prefix(mark ? mark->length : 0);
        while (!bytes.empty() && going_) {
            decoder.Decode(bytes, text_);
            HandCompleteLines();
            bytes = std::string_view(block.data(), in.Read(block));
        }
        if (!going_) return;
        decoder.Finish(text_);
        HandCompleteLines();
        if (going_ && !text_.empty()) HandLine(text_);  // the last line, without a line end
    }

private:
    // UTF-8 when the whole file is valid UTF-8, else Windows-1252. The block holds the
    // file's first bytes, and holds them again afterwards.
    template <typename Bytes>
    static TextEncoding EncodingWithoutMark(Bytes& in, std::array<char, kIniBlockSize>& block,
                                            std::size_t first) {
        TextDecoder check(TextEncoding::Utf8);
        std::string scratch;
        check.Decode(std::string_view(block.data(), first), scratch);
        if (first == block.size()) {  // more than one block: look through the rest, come back
            for (std::size_t size; !check.Replaced() && (size = in.Read(block)) > 0;) {
                scratch.clear();
                check.Decode(std::string_view(block.data(), size), scratch);
            }
            in.Rewind();
            in.Read(block);
        }
        check.Finish(scratch);
        return check.Replaced() ? TextEncoding::Windows1252 : TextEncoding::Utf8;
    }

    void HandCompleteLines() {
        std::size_t lineStart = 0;
        for (; scanned_ < text_.size() && going_; ++scanned_) {
            if (!IsLineEnd(text_[scanned_])) continue;
            HandLine(std::string_view(text_).substr(lineStart, scanned_ - lineStart));
            lineStart = scanned_ + 1;
        }
        text_.erase(0, lineStart);
        scanned_ -= lineStart;
    }

    void HandLine(std::string_view line) {
        line = TrimBlanks(line);
        if (line.empty()) return;
        if (line.front() == '[') {
            section_.assign(HeaderName(line));
            inSection_ = true;
            going_ = !onSection_ || onSection_(section_);
            return;
        }
        const std::size_t equals = line.find('=');
        if (!inSection_ || line.front() == ';' || equals == std::string_view::npos) return;
        const std::string_view value = Unquote(TrimBlanks(line.substr(equals + 1)));
        going_ = onKey_(section_, TrimBlanks(line.substr(0, equals)),
                        FirstCodePoints(value, kIniMaxValueLength));
    }

    const IniKeyHandler& onKey_;
    const IniSectionHandler& onSection_;
    std::string text_;         // decoded text not yet handed on: the start of a line
    std::size_t scanned_ = 0;  // how much of it holds no line end
    std::string section_;      // the current section's name
    bool inSection_ = false;
    bool going_ = true;
};

}  // namespace

void ParseIni(std::istream& in, const IniKeyHandler& onKey, const IniSectionHandler& onSection) {
    StreamBytes bytes(in);
    Parser(onKey, onSection).Read(bytes);
}

void ParseIni(const std::filesystem::path& file, const IniKeyHandler& onKey,
              const IniSectionHandler& onSection) {
    std::error_code notRegular;
    if (!std::filesystem::is_regular_file(file, notRegular)) return;
    const ReadOnlyFile opened = OpenReadOnly(file);
    if (!opened) return;
    FileBytes bytes(opened.get());
    Parser(onKey, onSection).Read(bytes);
}

std::optional<std::string> ReadIniString(std::istream& in, std::string_view section,
                                         std::string_view key) {
    std::optional<std::string> value;
    bool inFirstOfName = false;
    ParseIni(
        in,
        [&](std::string_view, std::string_view name, std::string_view text) {
            if (!inFirstOfName || !NamesMatch(name, key)) return true;
            value = std::string(text);
            return false;
        },
        [&](std::string_view name) {
            if (inFirstOfName) return false;  // the first section of that name has ended
            inFirstOfName = NamesMatch(name, section);
            return true;
        });
    return value;
}

}  // namespace quiremont
