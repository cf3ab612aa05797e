#pragma once

// Reads a Windows-style profile (INI) file the way the Windows profile reader does,
// so that price lists written for it read the same here.
//
// What it accepts, and what it does with odd input:
//   - Encoding: UTF-8 with or without a byte-order mark, or UTF-16 LE or BE with a
//     byte-order mark. A file without a mark that is not valid UTF-8 is read as
//     Windows-1252 (what Notepad saves as "ANSI"). Invalid sequences after a mark become
//     U+FFFD. Every text that comes out is valid UTF-8.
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
//   - Section and key names match without regard to (ASCII) case; values keep theirs.
//   - Keys before the first section cannot be read.
//   - The first of two equal keys in a section wins; only the first of two equal
//     sections is read, the keys under the later one are ignored.
// Nothing here fails: an unreadable file reads as an empty one.

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AsciiText.h"

namespace quiremont {

class IniFile {
public:
    static constexpr std::size_t kMaxValueLength = 2047;

    // One key line; name and value view the file's decoded text.
    struct Key {
        std::string_view name;
        std::string_view value;
    };

    class Section {
    public:
        std::string_view Name() const { return name_; }
        // Its key lines in file order, repeats included, split from its lines on each call:
        // a section costs no memory beyond the file's text.
        std::vector<Key> Keys() const;
        // The value of the first key of that name, or nullopt.
        std::optional<std::string_view> Find(std::string_view key) const {
            return FirstValue(Keys(), key);
        }

    private:
        friend class IniFile;
        Section(std::string_view name, std::string_view lines) : name_(name), lines_(lines) {}
        std::string_view name_;
        std::string_view lines_;  // the lines between its header and the next one
    };

    // The value of the first of `keys` with that name, or nullopt.
    static std::optional<std::string_view> FirstValue(std::span<const Key> keys,
                                                      std::string_view name);

    // Whether two section or key names are the same name (ASCII case ignored).
    static bool NamesMatch(std::string_view a, std::string_view b) {
        return std::ranges::equal(a, b,
                                  [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
    }

    // Reads the whole file; one that cannot be opened or read gives an empty IniFile.
    static IniFile Load(const std::filesystem::path& path);
    // Reads file content already in memory (the bytes as stored on disk).
    static IniFile FromBytes(std::string bytes);

    // The readable sections (first of equal names only), in file order.
    std::span<const Section> Sections() const { return sections_; }
    const Section* FindSection(std::string_view name) const;

    // The value of section/key, or the given default when either is absent.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;

private:
    IniFile() = default;
    void Parse();
    // Drops each section whose name an earlier one has, and points the index at the rest.
    void KeepFirstOfEqualNames();

    struct NamedPlace {
        std::string lowerName;
        std::size_t place;  // in sections_
        auto operator<=>(const NamedPlace&) const = default;
    };

    // Heap-held, so that the names and values that view it survive a move of the IniFile.
    std::unique_ptr<const std::string> text_;
    std::vector<Section> sections_;
    std::vector<NamedPlace> index_;  // sorted
};

}  // namespace quiremont
