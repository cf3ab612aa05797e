#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quiremont {

// Turns the bytes of a text file saved by a Windows or Linux editor into UTF-8:
// a UTF-8 byte-order mark is dropped, UTF-16 LE and BE (with their marks) are
// converted, and bytes without a mark that are not valid UTF-8 are read as
// Windows-1252. Whatever comes out is valid UTF-8; what cannot be decoded becomes
// U+FFFD, except an odd last byte of UTF-16, which is left out.
std::string DecodeTextFile(std::string bytes);  // takes the bytes: UTF-8 comes back as is

enum class TextEncoding { Utf8, Utf16LittleEndian, Utf16BigEndian, Windows1252 };

struct ByteOrderMark {
    TextEncoding encoding;
    std::size_t length;  // in bytes
};

// The mark the file's first bytes (at least three of them, where the file has three)
// begin with, or nullopt. Without one, a file is UTF-8 when all of it is valid UTF-8,
// and Windows-1252 otherwise.
std::optional<ByteOrderMark> FindByteOrderMark(std::string_view firstBytes);

// Decodes a file into UTF-8 a block at a time, as DecodeTextFile does with the whole
// file: blocks fed one after the other give the text that their bytes give at once.
// A character cut by a block's end is held until the next block finishes it. UTF-8
// input is checked as it goes, and what is not valid becomes U+FFFD.
class TextDecoder {
public:
    explicit TextDecoder(TextEncoding encoding) : encoding_(encoding) {}
    // Appends the text of `bytes` (the file's next bytes, after any mark) to `text`.
    void Decode(std::string_view bytes, std::string& text);
    // At the file's end: appends what the held bytes of a cut character come to.
    void Finish(std::string& text);
    // Whether anything so far was not valid in the encoding (became U+FFFD).
    bool Replaced() const { return replaced_; }

private:
    void DecodeUtf8(std::string_view bytes, std::string& text);
    void DecodeUtf16(std::string_view bytes, std::string& text);

    TextEncoding encoding_;
    std::string held_;  // at most three bytes of a character the last block cut
    bool replaced_ = false;
};

bool IsValidUtf8(std::string_view text);

// Appends the UTF-8 form of one code point (U+FFFD for surrogates and out-of-range).
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace quiremont
