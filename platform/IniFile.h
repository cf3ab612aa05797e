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

#include <cstddef>
#include <cstdint>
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

    class Section {
    public:
        std::string_view Name() const { return name_; }
        // The value of the first key of that name, or nullopt. Reads the section's
        // lines afresh on each call, so a section costs no memory beyond the file.
        std::optional<std::string_view> Find(std::string_view key) const;
        // Calls visit(name, value) for each key line in file order, repeats included;
        // one pass, for a reader that wants many keys of the section. Stops early when
        // visit returns false.
        template <typename Visit>
        void ForEachKey(Visit&& visit) const;

    private:
        friend class IniFile;
        std::string_view name_;
        std::string_view body_;  // the lines between this header and the next one
    };

    // Whether two section or key names are the same name (ASCII case ignored).
    static bool NamesMatch(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i] != b[i] && LowerAscii(a[i]) != LowerAscii(b[i])) return false;
        }
        return true;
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
    // Adds a section unless one of that name exists; its place, or kNoSection for a
    // repeated name.
    std::size_t AddSection(std::string_view name);

    // Section names to their place in sections_, ignoring case: open addressing over
    // (hash, place) pairs, which stays compact for files with a million sections.
    struct IndexSlot {
        std::uint64_t hash = 0;
        std::size_t section = kNoSection;
    };
    static constexpr std::size_t kNoSection = static_cast<std::size_t>(-1);
    std::size_t FindSlot(std::string_view name, std::uint64_t hash) const;
    void GrowIndex();

    // Splits off the first line of `rest`; false when the text is used up.
    static bool NextKey(std::string_view& rest, std::string_view& name, std::string_view& value);

    // Heap-held, so that the views into it survive a move of the IniFile.
    std::unique_ptr<const std::string> text_;  // the decoded UTF-8 text
    std::vector<Section> sections_;
    std::vector<IndexSlot> sectionIndex_;
};

template <typename Visit>
void IniFile::Section::ForEachKey(Visit&& visit) const {
    std::string_view rest = body_, name, value;
    while (NextKey(rest, name, value)) {
        if (!visit(name, value)) return;
    }
}

}  // namespace quiremont
