#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>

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

std::string Utf16(std::u16string_view text, bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

const ReaderCase kReaderCases[] = {
    {"plain key", "[General]\nLuluCount=3\n", "General", "LuluCount", "3"},
    {"section names ignore case", "[general]\nLuluCount=3\n", "GENERAL", "LuluCount", "3"},
    {"key names ignore case", "[General]\nlulucount=3\n", "General", "LULUCOUNT", "3"},
    {"values keep their case", "[A]\nK=MiXeD\n", "A", "K", "MiXeD"},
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
    {"UTF-16 LE with mark", Utf16(u"[A]\r\nK=\u00e9t\u00e9\r\n", false), "A", "K",
     "\xC3\xA9t\xC3\xA9"},
    {"UTF-16 BE with mark", Utf16(u"[A]\nK=\u20ac\n", true), "A", "K", "\xE2\x82\xAC"},
    {"NUL ends a line", std::string("[A]\nK=ab\0cd\n", 12), "A", "K", "ab"},
    {"unknown section", "[A]\nK=1\n", "B", "K", std::nullopt},
    {"a section that sorts after the one asked for is not it", "[B]\nK=1\n", "A", "K",
     std::nullopt},
};

class IniFileRules : public testing::TestWithParam<ReaderCase> {};

TEST_P(IniFileRules, ReadsLikeTheWindowsReader) {
    const ReaderCase& c = GetParam();
    const IniFile file = IniFile::FromBytes(c.file);
    const std::string absent = "<absent>";
    EXPECT_EQ(file.ReadString(c.section, c.key, absent), c.value.value_or(absent));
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
    const IniFile file = IniFile::FromBytes("[A]\nK=" + longValue + "\n");
    EXPECT_EQ(file.ReadString("A", "K", ""), longValue.substr(0, 2047));
}

TEST(IniFile, CutsByCharactersNotBytes) {
    std::string value;
    for (int i = 0; i < 2100; ++i) value += "\xC3\xA9";  // two bytes each
    const std::string read = IniFile::FromBytes("[A]\nK=" + value + "\n").ReadString("A", "K", "");
    EXPECT_EQ(read, value.substr(0, 2 * 2047));
}

TEST(IniFile, ListsEachSectionOnceInFileOrder) {
    // Each later section of an equal name goes, whether its name sorts first or not.
    const IniFile file = IniFile::FromBytes("[B]\n[A]\n[b]\nK=1\n[a]\nK=2\n[C]\n");
    std::string names;
    for (const auto& section : file.Sections()) names += std::string(section.Name()) + ",";
    EXPECT_EQ(names, "B,A,C,");
}

TEST(IniFile, SurvivesBeingMoved) {
    // Values point into the file's text; a move must not leave them dangling.
    IniFile original = IniFile::FromBytes("[A]\nK=v\n");
    IniFile moved = std::move(original);
    EXPECT_EQ(moved.ReadString("A", "K", ""), "v");
}

TEST(IniFile, AFileThatCannotBeReadIsEmpty) {
    test::TempDir dir;
    EXPECT_TRUE(IniFile::Load(dir.Path() / "absent.ini").Sections().empty());
    EXPECT_TRUE(IniFile::Load(dir.Path()).Sections().empty());  // a folder
}

TEST(IniFile, LoadsFromDisk) {
    test::TempDir dir;
    const auto path = dir.Write("list.ini", "[General]\r\nLuluCount=2\r\n");
    EXPECT_EQ(IniFile::Load(path).ReadString("general", "lulucount", ""), "2");
}

}  // namespace
}  // namespace quiremont
