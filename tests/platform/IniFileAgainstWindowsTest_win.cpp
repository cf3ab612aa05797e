// The price-list reader beside Windows' own profile reader, GetPrivateProfileStringW, on
// the reader's table of cases: each file is written to disk and read by both. The rows
// come from IniFileTest.cpp itself, so that a row added there is compared here too; its
// own tests come along, and CMake runs only these (tests/platform/CMakeLists.txt).

#include <windows.h>

#include <map>

#include "tests/platform/IniFileTest.cpp"

namespace quiremont {
namespace {

std::wstring Wide(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    std::wstring wide(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string Utf8(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    std::string utf8(WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr),
                     '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), static_cast<int>(utf8.size()),
                        nullptr, nullptr);
    return utf8;
}

std::string WindowsReads(const std::filesystem::path& file, const char* section, const char* key,
                         const std::string& absent) {
    std::wstring buffer(4096, L'\0');
    const DWORD length =
        GetPrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(), Wide(absent).c_str(),
                                 buffer.data(), static_cast<DWORD>(buffer.size()), file.c_str());
    buffer.resize(length);
    return Utf8(buffer);
}

// Where the two readers part, by the row's rule, and what Windows' reader gives there, as
// Wine's profile reader (Wine 8) has it. The program's reader keeps its own rule in each,
// so that a price list reads the same on every platform.
const std::map<std::string, std::string> kKnownDifferences = {
    // Wine takes only a ";" in the first column for a comment: the indented line is the key
    // "; K" with the value 1.
    {"indented semicolon is a comment", "1"},
    // Wine ends a section name at the line's last "]", so "[A]junk]" is the section
    // "A]junk".
    {"header ends at first ]", "<absent>"},
    // Wine takes a "[" line without "]" for no header: its keys stay in the section before.
    {"header without ] runs to line end", "<absent>"},
    // Without a byte-order mark Wine reads the file in the ANSI code page (Windows-1252
    // here), even where it is valid UTF-8: "€" is read as its three bytes' "â‚¬".
    {"UTF-8 without mark", "\xC3\xA2\xE2\x80\x9A\xC2\xAC"
                           "5"},
    // Wine reads the odd last byte of a UTF-16 file as a character of its own, where
    // ours leaves half a character out.
    {"UTF-16 whose first block ends in half a pair and one byte follows", "v\xEF\xBF\xBDz"},
};

class IniFileAgainstWindows : public testing::TestWithParam<ReaderCase> {};

TEST_P(IniFileAgainstWindows, ReadsAsGetPrivateProfileStringW) {
    const ReaderCase& c = GetParam();
    const test::TempDir folder;
    const auto file = folder.Write("case.ini", c.file);
    const std::string absent = "<absent>";
    const std::string ours = ReadString(c.file, c.section, c.key, absent);
    const std::string windows = WindowsReads(file, c.section, c.key, absent);
    const auto known = kKnownDifferences.find(c.rule);
    if (known == kKnownDifferences.end()) {
        EXPECT_EQ(ours, windows) << "ours \"" << ours << "\", Windows' \"" << windows << "\"";
    } else {
        EXPECT_EQ(windows, known->second) << "Windows' reader no longer reads it as noted";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, IniFileAgainstWindows, testing::ValuesIn(kReaderCases),
                         [](const auto& info) {
                             std::string name;
                             for (const char* p = info.param.rule; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

}  // namespace
}  // namespace quiremont
