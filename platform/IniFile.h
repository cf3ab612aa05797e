#pragma once

// Reads a Windows-style profile (INI) file the way the Windows profile reader does,
// so that price lists written for it read the same here.
//
// One pass, in the manner of inih: ParseIni reads the file a block at a time and hands
// each section header and each key line to the caller's handlers in file order. It
// keeps nothing of the file itself; what to keep is the caller's choice. The names and
// values it hands on are valid during the call only.
//
// What it accepts, and what it does with odd input:
//   - Encoding: UTF-8 with or without a byte-order mark, or UTF-16 LE or BE with a
//     byte-order mark. A file without a mark that is not valid UTF-8 is read as
//     Windows-1252 (what Notepad saves as "ANSI"); such a file is looked through once
//     for that before it is read. Invalid sequences after a mark become U+FFFD. Every
//     text handed on is valid UTF-8.
//   - Lines end in LF, CRLF or CR. A NUL character also ends a line. Blank lines are
//     skipped.
//   - A line whose first non-blank character is ";" is a comment. "#" starts no
//     comment, and there are no comments after a value: "5.99 ; note" is the whole value.
//   - A line whose first non-blank character is "[" is a section header. The name ends
//     at the first "]" (the rest of the line is ignored) or, without one, at the end of
//     the line. Spaces and tabs around the name, inside the brackets too, are dropped.
//   - Any other line with an "=" is a key: the name is what stands before the first "=",
//     the value what follows it, both without surrounding spaces and tabs. "Key=" is a
//     key with the empty value. A line without "=" is no key and is ignored.
//   - A value wrapped in one matching pair of single or double quotes loses that pair
//     and keeps the blanks inside it. Unmatched quotes stay.
//   - A value is cut to its first 2047 characters (code points).
//   - Keys before the first section cannot be read, and are not handed on.
// The Windows reader's rules for repeats, which a caller that keeps values must follow
// (ReadIniString does):
//   - Section and key names match without regard to (ASCII) case (NamesMatch); values
//     keep theirs.
//   - The first of two equal keys in a section wins; only the first of two equal
//     sections is read, the keys under the later one are ignored.
// Nothing here fails: a file that cannot be opened reads as an empty one, and a read
// that fails part-way ends the file there.

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/AsciiText.h"

namespace quiremont {

// Called for each key line of a section, in file order: its section's name as its
// header wrote it, the key's name and its value. Returning false ends the reading.
using IniKeyHandler =
    std::function<bool(std::string_view section, std::string_view key, std::string_view value)>;
// Called for each section header, before the keys under it. Returning false ends the
// reading.
using IniSectionHandler = std::function<bool(std::string_view section)>;

constexpr std::size_t kIniMaxValueLength = 2047;
// How much of the file is read and decoded at a time.
constexpr std::size_t kIniBlockSize = std::size_t{1} << 16;

// Reads the stream from its current place (the file's first byte) to its end. A file
// without a byte-order mark is read twice, so the stream must be able to seek back.
void ParseIni(std::istream& in, const IniKeyHandler& onKey,
              const IniSectionHandler& onSection = nullptr);
// Reads a regular file; anything else (a folder, a pipe, a device) reads as empty.
void ParseIni(const std::filesystem::path& file, const IniKeyHandler& onKey,
              const IniSectionHandler& onSection = nullptr);

// The value of section/key by the Windows reader's rules, or nullopt when the section
// or the key is absent. Reads no further than the first section of that name.
std::optional<std::string> ReadIniString(std::istream& in, std::string_view section,
                                         std::string_view key);

// Whether two section or key names are the same name (ASCII case ignored).
inline bool NamesMatch(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

}  // namespace quiremont
