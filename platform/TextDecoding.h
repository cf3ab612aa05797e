#pragma once

#include <string>
#include <string_view>

namespace quiremont {

// Turns the bytes of a text file saved by a Windows or Linux editor into UTF-8:
// a UTF-8 byte-order mark is dropped, UTF-16 LE and BE (with their marks) are
// converted, and bytes without a mark that are not valid UTF-8 are read as
// Windows-1252. Whatever comes out is valid UTF-8; what cannot be decoded becomes
// U+FFFD, except an odd last byte of UTF-16, which is left out.
std::string DecodeTextFile(std::string bytes);  // takes the bytes: UTF-8 comes back as is

bool IsValidUtf8(std::string_view text);

// Appends the UTF-8 form of one code point (U+FFFD for surrogates and out-of-range).
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace quiremont
