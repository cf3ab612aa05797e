#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <sstream>
#include <string>

#include "tests/support/HandedKeys.h"
#include "tests/support/TempDir.h"

namespace quiremont {
namespace {

struct ReaderCase {
    const char* rule;
    std::string file;
    const char* section;
    const char* key;
    std::optional<std::string> value;  // nullopt: the key cannot be read
};

void PrintTo(const ReaderCase& c, std::ostream* out) { *out << c.rule; }

// The value of section/key in a file of these bytes, or the default.
std::string ReadString(const std::string& bytes, std::string_view section, std::string_view key,
                       const std::string& defaultValue) {
    std::istringstream in(bytes);
    return ReadIniString(in, section, key).value_or(defaultValue);
}

std::string Utf16(std::u16string_view text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// A UTF-16 file whose first block ends in the first half of a surrogate pair, with one
// byte left over for the next block: the value "v", its last character cut.
std::string Utf16CutInTheFirstBlocksLastUnit() {
    const std::u16string end = u"\r\nK=v\xD83D";
    std::u16string text = u"[A]\r\n;";
    text.append(kIniBlockSize / 2 - 1 - text.size() - end.size(), u';');  // the mark is a unit
    text += end;
    return Utf16(text, false) + "z";
}

const ReaderCase kReaderCases[] = {
    {"plain key", "[General]\nLuluCount=3\n", "General", "LuluCount", "3"},
    {"section names ignore case", "[general]\nLuluCount=3\n", "GENERAL", "LuluCount", "3"},
    {"key names ignore case", "[General]\nlulucount=3\n", "General", "LULUCOUNT", "3"},
    {"values keep their case", "[A]\nK=MiXeD\n", "A", "K", "MiXeD"},
    {"names ignore case at the ends of the alphabet", "[AZ]\nAZaz=1\n", "az", "azAZ", "1"},
    {"at sign is not a capital of backtick", "[A]\nK@=1\n", "A", "K`", std::nullopt},
    {"backtick is not a small at sign", "[A]\nK`=1\n", "A", "K@", std::nullopt},
    {"bracket is not a capital of brace", "[A]\nK[=1\n", "A", "K{", std::nullopt},
    {"brace is not a small bracket", "[A]\nK{=1\n", "A", "K[", std::nullopt},
    {"blanks around names and values drop", " [ \tGeneral\t ] \n \t Key \t=\t  v a l  \n",
     "General", "Key", "v a l"},
    {"double quotes lose one pair", "[A]\nK=\"  padded  \"\n", "A", "K", "  padded  "},
    {"single quotes lose one pair", "[A]\nK=' x '\n", "A", "K", " x "},
    {"a pair of quotes around nothing is the empty value", "[A]\nK=\"\"\n", "A", "K", ""},
    {"only one pair of quotes goes", "[A]\nK=\"\"x\"\"\n", "A", "K", "\"x\""},
    {"unmatched quotes stay", "[A]\nK=\"open\n", "A", "K", "\"open"},
    {"mixed quotes stay", "[A]\nK='x\"\n", "A", "K", "'x\""},
    {"a lone quote stays", "[A]\nK=\"\n", "A", "K", "\""},
    {"semicolon line is a comment", "[A]\n;K=1\n", "A", "K", std::nullopt},
    {"indented semicolon is a comment", "[A]\n  ; K=1\n", "A", "; K", std::nullopt},
    {"hash starts no comment", "[A]\n#K=1\n", "A", "#K", "1"},
    {"no inline comments", "[A]\nK=5.99 ; note\n", "A", "K", "5.99 ; note"},
    {"a line without = is no key", "[A]\nK\n", "A", "K", std::nullopt},
    {"Key= is the empty value", "[A]\nK=\n", "A", "K", ""},
    {"value may hold =", "[A]\nK=a=b\n", "A", "K", "a=b"},
    {"keys before any section cannot be read", "K=1\n[A]\n", "A", "K", std::nullopt},
    {"first of two equal keys wins", "[A]\nK=first\nk=second\n", "A", "K", "first"},
    {"only the first of two equal sections is read", "[A]\nK=1\n[a]\nK=2\nL=3\n", "A", "L",
     std::nullopt},
    {"a section repeated after others is still not read", "[A]\nK=1\n[B]\nL=2\n[a]\nM=3\n", "A",
     "M", std::nullopt},
    {"first section still reads after a repeat", "[A]\nK=1\n[a]\nK=2\n", "A", "K", "1"},
    {"a section after a repeat reads its own keys", "[A]\nK=1\n[a]\nK=2\n[B]\nK=3\n[C]\nK=4\n", "B",
     "K", "3"},
    {"header ends at first ]", "[A]junk]\nK=1\n", "A", "K", "1"},
    {"header without ] runs to line end", "[A B\nK=1\n", "A B", "K", "1"},
    {"CRLF line ends", "[A]\r\nK=1\r\nL=2\r\n", "A", "L", "2"},
    {"CR line ends", "[A]\rK=1\rL=2\r", "A", "L", "2"},
    {"blank lines skipped", "\n\n[A]\n\n\nK=1\n", "A", "K", "1"},
    {"no newline at end of file", "[A]\nK=last", "A", "K", "last"},
    {"UTF-8 byte-order mark", "\xEF\xBB\xBF[A]\nK=caf\xC3\xA9\n", "A", "K", "caf\xC3\xA9"},
    {"UTF-8 without mark",
     "[A]\nK=\xE2\x82\xAC"
     "5\n",
     "A", "K",
     "\xE2\x82\xAC"
     "5"},
    {"Windows-1252 without mark", "[A]\nK=caf\xE9 \x80\n", "A", "K", "caf\xC3\xA9 \xE2\x82\xAC"},
    // A lead byte that the file's end cuts off begins no UTF-8 sequence.
    {"Windows-1252 whose only high byte ends the file", "[A]\nColor=Caf\xE9", "A", "Color",
     "Caf\xC3\xA9"},
    {"Windows-1252 whose only high bytes are a four-byte lead and one more at the end",
     "[A]\nK=x\xF0\x9F", "A", "K", "x\xC3\xB0\xC5\xB8"},
    {"UTF-16 LE with mark", Utf16(u"[A]\r\nK=\u00e9t\u00e9\r\n", false), "A", "K",
     "\xC3\xA9t\xC3\xA9"},
    {"UTF-16 BE with mark", Utf16(u"[A]\nK=\u20ac\n", true), "A", "K", "\xE2\x82\xAC"},
    {"UTF-16 whose first block ends in half a pair and one byte follows",
     Utf16CutInTheFirstBlocksLastUnit(), "A", "K", "v\xEF\xBF\xBD"},
    {"NUL ends a line", std::string("[A]\nK=ab\0cd\n", 12), "A", "K", "ab"},
    {"unknown section", "[A]\nK=1\n", "B", "K", std::nullopt},
    {"a section that sorts after the one asked for is not it", "[B]\nK=1\n", "A", "K",
     std::nullopt},
};

class IniFileRules : public testing::TestWithParam<ReaderCase> {};

TEST_P(IniFileRules, ReadsLikeTheWindowsReader) {
    const ReaderCase& c = GetParam();
    const std::string absent = "<absent>";
    EXPECT_EQ(ReadString(c.file, c.section, c.key, absent), c.value.value_or(absent));
}

INSTANTIATE_TEST_SUITE_P(Table, IniFileRules, testing::ValuesIn(kReaderCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char* p = info.param.rule; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(IniFile, CutsValuesTo2047Characters) {
    const std::string longValue(3000, 'x');
    EXPECT_EQ(ReadString("[A]\nK=" + longValue + "\n", "A", "K", ""), longValue.substr(0, 2047));
}

TEST(IniFile, CutsByCharactersNotBytes) {
    std::string value;
    for (int i = 0; i < 2100; ++i) value += "\xC3\xA9";  // two bytes each
    const std::string read = ReadString("[A]\nK=" + value + "\n", "A", "K", "");
    EXPECT_EQ(read, value.substr(0, 2 * 2047));
}

TEST(IniFile, ReadsEachSectionOnceInFileOrder) {
    // Each later section of an equal name goes, whether its name sorts first or not.
    const std::string file = "[B]\n[A]\n[b]\nK=1\n[a]\nK=2\n[C]\nK=3\n";
    EXPECT_EQ(ReadString(file, "B", "K", "<absent>"), "<absent>");
    EXPECT_EQ(ReadString(file, "A", "K", "<absent>"), "<absent>");
    EXPECT_EQ(ReadString(file, "C", "K", "<absent>"), "3");
}

TEST(ParseIni, HandsOnEveryHeaderAndKeyInFileOrder) {
    EXPECT_EQ(test::HandedKeys("K=0\n[A]\nK=1\n;c=2\n[a]\nk=3\nL\n[B]\n"), "[A]\nA/K=1\n[a]\na/k=3\n[B]\n");
}

TEST(ParseIni, StopsWhenAHandlerSaysSo) {
    std::istringstream in("[A]\nK=1\nL=2\n[B]\nM=3\n");
    std::string keys;
    ParseIni(in, [&](std::string_view, std::string_view key, std::string_view) {
        keys += key;
        return key != "L";
    });
    EXPECT_EQ(keys, "KL");
}

// The file is read a block at a time: whatever a block's end cuts (a line, a name, a
// character of any encoding, a line end between CR and LF) reads as if it were whole.
TEST(ParseIni, ReadsAcrossTheEndOfEveryBlock) {
    const std::string tail = "[Section Name]\r\nKey=caf\xC3\xA9 \xF0\x9F\x93\x98\r\n";
    const auto utf16 = [](std::string_view utf8, bool bigEndian) {
        std::u16string units;
        for (char c : utf8) units += static_cast<char16_t>(static_cast<unsigned char>(c));
        return Utf16(units, bigEndian).substr(2);  // ASCII only: the caller adds the rest
    };
    for (std::size_t shift = 0; shift < 48; ++shift) {
        SCOPED_TRACE(shift);
        // A first line that ends the first block `shift` bytes into the tail.
        const std::size_t padding = kIniBlockSize - shift;
        const std::string utf8 = std::string(padding - 1, ';') + "\n" + tail;
        EXPECT_EQ(ReadString(utf8, "section name", "KEY", ""), "caf\xC3\xA9 \xF0\x9F\x93\x98");
        // The same with a mark (the mark counts in the block) and as Windows-1252.
        EXPECT_EQ(ReadString("\xEF\xBB\xBF" + utf8.substr(3), "section name", "KEY", ""),
                  "caf\xC3\xA9 \xF0\x9F\x93\x98");
        const std::string ansi =
            std::string(padding - 1, ';') + "\n[Section Name]\r\nKey=caf\xE9\x80\r\n";
        EXPECT_EQ(ReadString(ansi, "section name", "KEY", ""), "caf\xC3\xA9\xE2\x82\xAC");
        // UTF-16: the padding in units, a surrogate pair and an odd byte at the end.
        for (const bool bigEndian : {false, true}) {
            const std::string pad = utf16(std::string(padding / 2 - 2, ';') + "\n", bigEndian);
            const std::string text =
                Utf16(u"[S]\r\nKey=\u00e9\U0001F4D8x\r\n", bigEndian).substr(2);
            std::string file = Utf16(u"", bigEndian) + pad + text + std::string(shift % 2, 'z');
            EXPECT_EQ(ReadString(file, "S", "Key", ""), "\xC3\xA9\xF0\x9F\x93\x98x") << bigEndian;
        }
    }
}

// A section's name is handed on with its keys, however far below its header they are.
TEST(ParseIni, KeepsTheSectionNameAcrossBlocks) {
    const std::string file = "[First]\n" + std::string(3 * kIniBlockSize, ';') + "\nK=v\n";
    EXPECT_EQ(test::HandedKeys(file), "[First]\nFirst/K=v\n");
}

TEST(IniFile, AFileThatCannotBeReadIsEmpty) {
    test::TempDir dir;
    int handed = 0;
    const auto count = [&](auto...) { return ++handed > 0; };
    ParseIni(dir.Path() / "absent.ini", count, count);
    ParseIni(dir.Path(), count, count);  // a folder
    EXPECT_EQ(handed, 0);
}

TEST(IniFile, LoadsFromDisk) {
    test::TempDir dir;
    const auto path = dir.Write("list.ini", "[General]\r\nLuluCount=2\r\n");
    std::string value;
    ParseIni(path, [&](std::string_view section, std::string_view key, std::string_view text) {
        if (NamesMatch(section, "general") && NamesMatch(key, "lulucount")) value = text;
        return true;
    });
    EXPECT_EQ(value, "2");
}

// A file on disk is read by other means than a stream, and reads the same: across
// blocks, and when it goes back to its start to read itself as Windows-1252.
TEST(IniFile, ReadsAFileOnDiskAsTheSameBytesInAStream) {
    const std::string blocks(2 * kIniBlockSize, ';');
    const std::string files[] = {
        "[General]\r\nLuluCount=2\r\n",
        "\xEF\xBB\xBF[S]\nK=caf\xC3\xA9\n" + blocks + "\n[T]\nK=v\n",
        "[S]\nK=caf\xC3\xA9\n" + blocks + "\n[T]\nK=\xE9\x80\n",  // the third block decides
        Utf16(u"[S]\r\nK=\u00e9\r\n", false),
    };
    test::TempDir dir;
    for (const std::string& bytes : files) {
        const std::string fromStream = test::HandedKeys(bytes);
        ASSERT_NE(fromStream, "");
        EXPECT_EQ(test::HandedKeysOf(dir.Write("list.ini", bytes)), fromStream);
    }
}

}  // namespace
}  // namespace quiremont
