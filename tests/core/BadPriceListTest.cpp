// Price lists that are broken, huge or oddly saved, each loaded from a real file with
// LoadConfiguration, and the exact state each must leave: which error, the three
// counts, the table's length, the current format and sample formats field by field.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Configuration.h"
#include "core/Errors.h"
#include "platform/IniFile.h"
#include "tests/support/TempDir.h"

namespace quiremont {

void PrintTo(const TBook& book, std::ostream* out) {
    *out << "{" << book.Quality << " | " << book.Style << " | " << book.Color << " | "
         << book.PaperColor << " | " << book.PaperWeight << " | " << book.PaperSize << " | "
         << book.BasePrice << " | " << book.PricePerPage << "}";
}

namespace {

using namespace std::string_view_literals;

enum class Failure { None, RangeError, Missing };

std::ostream& operator<<(std::ostream& out, Failure failure) {
    static const char* const kNames[] = {"no error", "RangeError", "PriceListMissing"};
    return out << kNames[static_cast<int>(failure)];
}

using FileMaker = std::function<void(const std::filesystem::path&)>;

struct Expected {
    Failure failure = Failure::None;
    std::int32_t amazonCount = -1;
    std::int32_t bandNCount = -1;
    std::int32_t luluCount = -1;
    std::int32_t tableSize = 0;
    std::int32_t luluIndex = -1;
    std::string priceDate;
    std::vector<std::pair<std::int32_t, TBook>> formats;  // samples by index
};

struct Case {
    std::string name;
    FileMaker make;  // empty: no file at all
    Expected expected;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// --- Building the files -------------------------------------------------------------

FileMaker Bytes(std::string bytes) {
    return [bytes = std::move(bytes)](const std::filesystem::path& file) {
        std::ofstream(file, std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
}

std::string Repeat(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// Test texts are valid UTF-8; this writes them as UTF-16 with a byte-order mark.
std::string Utf16WithMark(std::string_view utf8, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    const auto unit = [&](char32_t u) {
        const char high = static_cast<char>(u >> 8), low = static_cast<char>(u & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) c = c << 6 | (utf8[i + k] & 0x3F);
        i += length;
        if (c < 0x10000) {
            unit(c);
        } else {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string General(std::string_view amazon, std::string_view bandN, std::string_view lulu) {
    return "[General]\nAmazonCount=" + std::string(amazon) + "\nBandNCount=" + std::string(bandN) +
           "\nLuluCount=" + std::string(lulu) + "\nPriceDate=March 2024\n";
}

const TBook kFirst{"Standard", "Paperback", "Black & White", "Crème", "60#", "6\" x 9\"",
                   3.25,       0.012};
const TBook kSecond{"Premium", "Hardcover",    "Full Color 📘", "White",
                    "80#",     "8.5\" x 11\"", 9.75,           0.07};

std::string Section(std::string_view name, const std::vector<std::string>& lines) {
    std::string out = "[" + std::string(name) + "]\n";
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

// The well-formed list the odd encodings and line ends are built from.
std::string TwoFormats(std::string_view lineEnd = "\n") {
    std::string text =
        General("0", "0", "2") +
        Section("LuluBook0", {"Quality=Standard", "Style=Paperback", "Color=Black & White",
                              "PaperColor=Crème", "PaperWeight=60#", "PaperSize=6\" x 9\"",
                              "BasePrice=3.25", "PricePerPage=0.012"}) +
        Section("LuluBook1", {"Quality=Premium", "Style=Hardcover", "Color=Full Color 📘",
                              "PaperColor=White", "PaperWeight=80#", "PaperSize=8.5\" x 11\"",
                              "BasePrice=9.75", "PricePerPage=0.07"});
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += lineEnd;
        else
            out += c;
    }
    return out;
}

const Expected kTwoFormatsRead{
    Failure::None, 0, 0, 2, 2, 0, "March 2024", {{0, kFirst}, {1, kSecond}}};

// Deterministic bytes of every value; the first is no byte-order mark and no UTF-8.
std::string Junk(std::size_t size) {
    std::mt19937 random(20240316);
    std::string junk(size, '\0');
    for (char& c : junk) c = static_cast<char>(random() & 0xFF);
    junk[0] = '\x80';
    return junk;
}

constexpr std::size_t kHundredMegabytes = 100u << 20;

// A hundred megabytes: a list whose first format has a 10 MB value, then 90 MB of
// other keys in a section nobody reads, then the second format at the very end.
void WriteHundredMegabytes(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary);
    out << General("0", "0", "2") << "[LuluBook0]\nQuality=" << std::string(10u << 20, 'x')
        << "\nBasePrice=1.5\n[Unread]\n";
    const std::string line = "Key=" + std::string(1000, 'f') + "\n";
    for (std::size_t written = 10u << 20; written < kHundredMegabytes; written += line.size())
        out << line;
    out << "[LuluBook1]\nQuality=Last\nPricePerPage=0.07\n";
}

Expected CountsOnly(Failure failure, std::int32_t amazon, std::int32_t bandN, std::int32_t lulu) {
    return {failure, amazon, bandN, lulu, 0, -1, "March 2024", {}};
}

TBook WithQuality(std::string quality) {
    TBook book;
    book.Quality = std::move(quality);
    return book;
}

// One row a sentence: the file, then what the load must leave.
// clang-format off
std::vector<Case> Cases() {
    const std::string q3000(3000, 'q');
    const std::string longPrice = "0.012" + std::string(2994, '0') + "x";  // "x" is char 3000
    return {
        {"MissingFile", nullptr, {Failure::Missing, -1, -1, -1, 0, -1, "", {}}},
        {"EmptyFile", Bytes(""), {Failure::RangeError, -1, -1, -1, 0, -1, "", {}}},
        {"BlankLinesOnly", Bytes("\n\r\n \t \r\r\n"), {Failure::RangeError, -1, -1, -1, 0, -1, "", {}}},
        {"FolderInsteadOfFile",
         [](const std::filesystem::path& file) { std::filesystem::create_directory(file); },
         {Failure::Missing, -1, -1, -1, 0, -1, "", {}}},
        {"FifoInsteadOfFile",
         [](const std::filesystem::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); },
         {Failure::RangeError, -1, -1, -1, 0, -1, "", {}}},
        {"BinaryJunk", Bytes(Junk(1u << 16)), {Failure::RangeError, -1, -1, -1, 0, -1, "", {}}},
        {"BinaryJunkBeforeAList", Bytes(Junk(1u << 16) + "\n" + TwoFormats()),
         {Failure::None, 0, 0, 2, 2, 0, "March 2024",
          {{0, {"Standard", "Paperback", "Black & White", "CrÃ¨me", "60#", "6\" x 9\"", 3.25, 0.012}}}}},
        {"NulBytesOnly", Bytes(std::string(4096, '\0')), {Failure::RangeError, -1, -1, -1, 0, -1, "", {}}},
        // A NUL ends its line: what follows it on the line is a line of its own.
        {"NulBytesEndLines",
         Bytes(std::string("[General]\0AmazonCount=0\0BandNCount=0\0LuluCount=1\0\0PriceDate=2024\0junk\n"
                           "[LuluBook0]\0Quality=Hard\0cover=yes\nBasePrice=4.5\0.25\n"sv)),
         {Failure::None, 0, 0, 1, 1, 0, "2024", {{0, {"Hard", "", "", "", "", "", 4.5, 0}}}}},
        {"ValuesOf3000Characters",
         Bytes("[General]\nAmazonCount=0\nBandNCount=0\nLuluCount=1\nPriceDate=" + q3000 +
               "\n[LuluBook0]\nQuality=" + q3000 + "\nStyle=" + Repeat("é", 3000) +
               "\nBasePrice=1" + std::string(2999, '0') + "\nPricePerPage=" + longPrice + "\n"),
         {Failure::None, 0, 0, 1, 1, 0, std::string(2047, 'q'),
          {{0, {std::string(2047, 'q'), Repeat("é", 2047), "", "", "", "", 0, 0.012}}}}},
        // Only the first 2047 zeros are seen, never the "5" at the end.
        {"CountOf3000Characters", Bytes(General("0", "0", std::string(2999, '0') + "5")),
         CountsOnly(Failure::None, 0, 0, 0)},
        {"HundredMegabytes", WriteHundredMegabytes,
         {Failure::None, 0, 0, 2, 2, 0, "March 2024",
          {{0, {std::string(2047, 'x'), "", "", "", "", "", 1.5, 0}},
           {1, {"Last", "", "", "", "", "", 0, 0.07}}}}},
        {"CountOf2147483647",
         Bytes(General("0", "0", "2147483647") + "[LuluBook2147483647]\nQuality=Beyond\n" +
               "[LuluBook2147483646]\nQuality=Last\n[LuluBook0]\nQuality=First\n"),
         {Failure::None, 0, 0, 2147483647, 2147483647, 0, "March 2024",
          {{0, WithQuality("First")}, {1, {}}, {2147483646, WithQuality("Last")}}}},
        {"HexCount", Bytes(General("0", "0", "0x10") + "[LuluBook15]\nQuality=Last\n[LuluBook16]\nQuality=Beyond\n"),
         {Failure::None, 0, 0, 16, 16, 0, "March 2024", {{15, WithQuality("Last")}, {0, {}}}}},
        {"HexCountOf0x7FFFFFFF", Bytes(General("0", "0", "0x7FFFFFFF")),
         {Failure::None, 0, 0, 2147483647, 2147483647, 0, "March 2024", {}}},
        {"PlusSignedCount", Bytes(General("+0", "+0", "+1")), {Failure::None, 0, 0, 1, 1, 0, "March 2024", {{0, {}}}}},
        {"ZeroCounts", Bytes(General("0", "0", "0")), CountsOnly(Failure::None, 0, 0, 0)},
        // Counts that are not 32-bit integers keep -1; the load stops at the range error.
        {"CountAbc", Bytes(General("0", "0", "abc")), CountsOnly(Failure::RangeError, 0, 0, -1)},
        {"Count3Point0", Bytes(General("0", "0", "3.0")), CountsOnly(Failure::RangeError, 0, 0, -1)},
        {"Count99999999999", Bytes(General("0", "0", "99999999999")), CountsOnly(Failure::RangeError, 0, 0, -1)},
        {"Count2147483648", Bytes(General("0", "0", "2147483648")), CountsOnly(Failure::RangeError, 0, 0, -1)},
        {"HexCount0x80000000", Bytes(General("0", "0", "0x80000000")), CountsOnly(Failure::RangeError, 0, 0, -1)},
        {"CountWithInnerBlank", Bytes(General("0", "0", "1 2")), CountsOnly(Failure::RangeError, 0, 0, -1)},
        {"EmptyCount", Bytes(General("0", "0", "")), CountsOnly(Failure::RangeError, 0, 0, -1)},
        {"CountMinus1", Bytes(General("0", "0", "-1")), CountsOnly(Failure::RangeError, 0, 0, -1)},
        {"CountMinus7", Bytes(General("0", "0", "-7")), CountsOnly(Failure::RangeError, 0, 0, -7)},
        {"CountMinus2147483648", Bytes(General("0", "0", "-2147483648")),
         CountsOnly(Failure::RangeError, 0, 0, -2147483647 - 1)},
        // Every count is read before the first is checked, so the later ones stay read.
        {"AmazonCountAbc", Bytes(General("abc", "0", "2") + "[LuluBook0]\nQuality=First\n"),
         CountsOnly(Failure::RangeError, -1, 0, 2)},
        {"BandNCountNegative", Bytes(General("0", "-3", "2") + "[LuluBook0]\nQuality=First\n"),
         CountsOnly(Failure::RangeError, 0, -3, 2)},
        // The first of equal keys wins, whatever the case of the later one.
        {"RepeatedTextKeyInAFormat",
         Bytes(General("0", "0", "1") + "[LuluBook0]\nQuality=First\nStyle=Paperback\nQUALITY=Later\n"),
         {Failure::None, 0, 0, 1, 1, 0, "March 2024", {{0, {"First", "Paperback", "", "", "", "", 0, 0}}}}},
        {"RepeatedPriceKeyInAFormat",
         Bytes(General("0", "0", "1") + "[LuluBook0]\nBasePrice=1.5\nPricePerPage=0.07\nbaseprice=2.5\n"),
         {Failure::None, 0, 0, 1, 1, 0, "March 2024", {{0, {"", "", "", "", "", "", 1.5, 0.07}}}}},
        {"NoGeneralSection", Bytes("[LuluBook0]\nQuality=First\n"),
         {Failure::RangeError, -1, -1, -1, 0, -1, "", {}}},
        // A header name that sorts just after General is still not General.
        {"MisspelledGeneralHeader", Bytes("[Genral]\nAmazonCount=0\nBandNCount=0\nLuluCount=1\n"),
         {Failure::RangeError, -1, -1, -1, 0, -1, "", {}}},
        {"Utf8WithMark", Bytes("\xEF\xBB\xBF" + TwoFormats()), kTwoFormatsRead},
        {"Utf16LittleEndianWithMark", Bytes(Utf16WithMark(TwoFormats("\r\n"), false)), kTwoFormatsRead},
        {"Utf16BigEndianWithMark", Bytes(Utf16WithMark(TwoFormats("\r\n"), true)), kTwoFormatsRead},
        {"Windows1252WithoutMark",
         Bytes(General("0", "0", "1") + "[LuluBook0]\nQuality=\x80uro\nPaperColor=Cr\xE8me\n"),
         {Failure::None, 0, 0, 1, 1, 0, "March 2024", {{0, {"€uro", "", "", "Crème", "", "", 0, 0}}}}},
        {"CrLfLineEnds", Bytes(TwoFormats("\r\n")), kTwoFormatsRead},
        {"CrOnlyLineEnds", Bytes(TwoFormats("\r")), kTwoFormatsRead},
        {"LfCrLineEnds", Bytes(TwoFormats("\n\r")), kTwoFormatsRead},
        // The count is known only once General has been read, wherever it stands.
        {"GeneralLastInTheFile",
         Bytes(TwoFormats().substr(General("0", "0", "2").size()) + General("0", "0", "2")),
         kTwoFormatsRead},
        {"FormatsBeforeTheCountBeyondIt",
         Bytes("[LuluBook2]\nQuality=Beyond\n[LuluBook1]\nQuality=One\n" + General("0", "0", "2") +
               "[LuluBook3]\nQuality=Beyond too\n"),
         {Failure::None, 0, 0, 2, 2, 0, "March 2024", {{0, {}}, {1, WithQuality("One")}}}},
        {"NegativeCountAfterTheFormats",
         Bytes("[LuluBook0]\nQuality=First\n" + General("0", "0", "-2")),
         CountsOnly(Failure::RangeError, 0, 0, -2)},
        // Only the first of equal sections is read, wherever the later one stands.
        {"FormatRepeatedAfterOthers",
         Bytes(General("0", "0", "2") + "[LuluBook0]\nQuality=First\n[LuluBook1]\nQuality=One\n"
               "[lulubook0]\nQuality=Later\nStyle=Later\n"),
         {Failure::None, 0, 0, 2, 2, 0, "March 2024", {{0, WithQuality("First")}, {1, WithQuality("One")}}}},
        {"EmptyFormatRepeatedAfterOthers",
         Bytes(General("0", "0", "2") + "[LuluBook1]\n[LuluBook0]\nQuality=Zero\n[LULUBOOK1]\nQuality=Later\n"),
         {Failure::None, 0, 0, 2, 2, 0, "March 2024", {{0, WithQuality("Zero")}, {1, {}}}}},
        {"GeneralRepeatedAfterTheFormats",
         Bytes(General("0", "0", "1") + "[LuluBook0]\nQuality=First\n[general]\nLuluCount=5\nPriceDate=Later\n"),
         {Failure::None, 0, 0, 1, 1, 0, "March 2024", {{0, WithQuality("First")}}}},
        // A key the first General lacks is not looked for in a later one: the Windows
        // reader stops at the first section of the name.
        {"GeneralRepeatedWithAKeyTheFirstLacks",
         Bytes("[General]\nAmazonCount=0\nBandNCount=0\nLuluCount=1\n[LuluBook0]\nQuality=First\n"
               "[General]\nPriceDate=Later\n"),
         {Failure::None, 0, 0, 1, 1, 0, "", {{0, WithQuality("First")}}}},
        {"GeneralRepeatedBeforeTheFormatsWithAKeyTheFirstLacks",
         Bytes("[General]\nLuluCount=1\nAmazonCount=0\nBandNCount=0\n[GENERAL]\nPriceDate=Later\n"
               "[LuluBook0]\nQuality=First\n"),
         {Failure::None, 0, 0, 1, 1, 0, "", {{0, WithQuality("First")}}}},
        // Every name in capitals, and in small letters: the ends of the alphabet too.
        {"NamesInCapitals",
         Bytes("[GENERAL]\nAMAZONCOUNT=0\nBANDNCOUNT=0\nLULUCOUNT=1\nPRICEDATE=March 2024\n"
               "[LULUBOOK0]\nQUALITY=Standard\nSTYLE=Paperback\nCOLOR=Black & White\n"
               "PAPERCOLOR=Crème\nPAPERWEIGHT=60#\nPAPERSIZE=6\" x 9\"\nBASEPRICE=3.25\nPRICEPERPAGE=0.012\n"),
         {Failure::None, 0, 0, 1, 1, 0, "March 2024", {{0, kFirst}}}},
        {"NamesInSmallLetters",
         Bytes("[general]\namazoncount=0\nbandncount=0\nlulucount=1\npricedate=March 2024\n"
               "[lulubook0]\nquality=Standard\nstyle=Paperback\ncolor=Black & White\n"
               "papercolor=Crème\npaperweight=60#\npapersize=6\" x 9\"\nbaseprice=3.25\npriceperpage=0.012\n"),
         {Failure::None, 0, 0, 1, 1, 0, "March 2024", {{0, kFirst}}}},
        // The file is read a block at a time; a key cut by a block's end is whole.
        {"KeyAcrossABlockEnd",
         Bytes(General("0", "0", "1") + "[LuluBook0]\n" +
               std::string(kIniBlockSize - General("0", "0", "1").size() - 12 - 6, ';') +
               "\nPaperSize=6 x 9\nBasePrice=3.25\n"),
         {Failure::None, 0, 0, 1, 1, 0, "March 2024", {{0, {"", "", "", "", "", "6 x 9", 3.25, 0}}}}},
        // UTF-16 without a mark is no UTF-16: its NULs end every line, whichever block
        // holds the character that makes it Windows-1252.
        {"Utf16WithoutAMarkOverTwoBlocks",
         Bytes(Utf16WithMark(TwoFormats("\r\n") + std::string(kIniBlockSize, ';') + "é", false).substr(2)),
         {Failure::RangeError, -1, -1, -1, 0, -1, "", {}}},
    };
}
// clang-format on

class BadPriceList : public testing::TestWithParam<Case> {
protected:
    test::TempDir dir_;
};

TEST_P(BadPriceList, LeavesTheExactState) {
    const Case& c = GetParam();
    const std::filesystem::path file = dir_.Path() / "Quiremont.ini";
    if (c.make) c.make(file);

    CalculatorState state;
    Failure failure = Failure::None;
    try {
        LoadConfiguration(file, NumberLocale{"."}, state);
    } catch (const RangeError& error) {
        failure = Failure::RangeError;
        EXPECT_STREQ(error.what(), "Range check error");
    } catch (const PriceListMissing& error) {
        failure = Failure::Missing;
        EXPECT_EQ(error.Path(), file);
        EXPECT_EQ(error.what(), "Configuration file " + file.string() + " could not be found.");
    }

    const Expected& expected = c.expected;
    const PriceList& list = state.Prices;
    EXPECT_EQ(failure, expected.failure);
    EXPECT_EQ(list.AmazonCount, expected.amazonCount);
    EXPECT_EQ(list.BandNCount, expected.bandNCount);
    EXPECT_EQ(list.LuluCount, expected.luluCount);
    EXPECT_EQ(list.PriceDate, expected.priceDate);
    ASSERT_EQ(list.LuluBooks.size(), expected.tableSize);
    EXPECT_EQ(state.LuluIndex, expected.luluIndex);
    for (const auto& [index, book] : expected.formats)
        EXPECT_EQ(list.LuluBooks[index], book) << "format " << index;
}

INSTANTIATE_TEST_SUITE_P(Files, BadPriceList, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace quiremont
