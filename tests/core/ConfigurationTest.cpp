/*
 * Writes small price lists into a temporary folder, loads them with LoadConfiguration and checks
 * the CalculatorState that results. Three outcomes are told apart: a filled table with format 0
 * current, a RangeError for a bad count, which leaves the counts but no formats, and a
 * PriceListMissing when no file can be reached at the path. The large lists check that the table's
 * size follows LuluCount while its memory follows the sections that really are formats.
 * PriceListPath is tested by itself, on path text alone.
 */
#include "core/Configuration.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <string>

#include "core/Errors.h"
#include "tests/support/TempDir.h"

namespace quiremont {
namespace {

TEST(PriceListPath, ReplacesTheLastExtension) {
    // Only the last dot of the file name counts, so dots in folder names and earlier dots in the
    // name stay. A leading dot counts as well: ".hidden" becomes ".ini", whereas std::filesystem's
    // replace_extension would give ".hidden.ini".
    const struct {
        const char* executable;
        const char* priceList;
    } cases[] = {
        {"/opt/q/quiremont", "/opt/q/quiremont.ini"},
        {"/opt/q/Project1.exe", "/opt/q/Project1.ini"},
        {"/opt/q/quire.mont.bin", "/opt/q/quire.mont.ini"},
        {"/opt/my.dir/quiremont", "/opt/my.dir/quiremont.ini"},
        {"/opt/q/.hidden", "/opt/q/.ini"},
    };
    for (const auto& c : cases) EXPECT_EQ(PriceListPath(c.executable).string(), c.priceList);
}

// The formats get poorer on purpose: the first is complete, the second lacks its text fields apart
// from Quality, and the third has one price that is not a number and one that is empty.
const char* const kThreeFormats =
    "[General]\n"
    "AmazonCount=0\nBandNCount=0\nLuluCount=3\nPriceDate=March 2026\n"
    "[LuluBook0]\nQuality=Standard\nStyle=Paperback\nColor=Black & White\n"
    "PaperColor=White\nPaperWeight=60#\nPaperSize=6 x 9\nBasePrice=3.25\nPricePerPage=0.012\n"
    "[LuluBook1]\nQuality=Premium\nBasePrice=4.5\nPricePerPage=0.02\n"
    "[LuluBook2]\nQuality=Hardcover\nBasePrice=abc\nPricePerPage=\n";

class LoadConfigurationTest : public testing::Test {
protected:
    CalculatorState Load(const std::string& text, const NumberLocale& locale = {}) {
        CalculatorState state;
        LoadConfiguration(dir_.Write("quiremont.ini", text), locale, state);
        return state;
    }
    // Loads a file that must fail with the range error, and returns what was left.
    CalculatorState LoadFailing(const std::string& text) {
        // The state is declared outside the throwing call, so whatever was stored before the
        // exception can still be examined.
        CalculatorState state;
        EXPECT_THROW(LoadConfiguration(dir_.Write("quiremont.ini", text), {}, state), RangeError);
        return state;
    }
    // The framework builds a new fixture for each test, so tests do not share this folder.
    test::TempDir dir_;
};

TEST_F(LoadConfigurationTest, ReadsEveryFieldAndMakesTheFirstFormatCurrent) {
    const CalculatorState state = Load(kThreeFormats);
    const PriceList& list = state.Prices;
    EXPECT_EQ(list.AmazonCount, 0);
    EXPECT_EQ(list.BandNCount, 0);
    EXPECT_EQ(list.LuluCount, 3);
    EXPECT_EQ(list.PriceDate, "March 2026");
    ASSERT_EQ(list.LuluBooks.size(), 3);
    EXPECT_EQ(state.LuluIndex, 0);
    // The values follow the member order of TBook, ending with the base price and the price per
    // page.
    EXPECT_EQ(list.LuluBooks[0], (TBook{"Standard", "Paperback", "Black & White", "White", "60#",
                                        "6 x 9", 3.25, 0.012}));
    EXPECT_EQ(list.LuluBooks[1].Quality, "Premium");
    EXPECT_EQ(list.LuluBooks[1].Style, "");
    EXPECT_EQ(list.LuluBooks[1].PricePerPage, 0.02);
    EXPECT_EQ(list.LuluBooks[2].BasePrice, 0.0);  // "abc", silently
    EXPECT_EQ(list.LuluBooks[2].PricePerPage, 0.0);
    // This price is not in the file; a loaded state is expected to start with it.
    EXPECT_EQ(state.BookPrice, 5.99);
}

TEST_F(LoadConfigurationTest, AMissingFormatReadsAsEmpty) {
    const CalculatorState state =
        Load("[General]\nAmazonCount=0\nBandNCount=0\nLuluCount=4\n[LuluBook3]\nQuality=Last\n");
    // The size comes from LuluCount, not from the number of sections: one section with index 3
    // still gives four formats, of which 0 to 2 are empty.
    ASSERT_EQ(state.Prices.LuluBooks.size(), 4);
    EXPECT_EQ(state.Prices.LuluBooks[0], TBook{});
    EXPECT_EQ(state.Prices.LuluBooks[3].Quality, "Last");
}

TEST_F(LoadConfigurationTest, ReadsAHexCount) {
    const CalculatorState state = Load("[General]\nAmazonCount=0\nBandNCount=0\nLuluCount=0x10\n");
    // 0x10 is 16. Hex is accepted in a count but not in a section name, where "LuluBook0x1"
    // matches no format.
    EXPECT_EQ(state.Prices.LuluBooks.size(), 16);
}

TEST_F(LoadConfigurationTest, AnEmptyListLeavesNoCurrentFormat) {
    const CalculatorState state = Load("[General]\nAmazonCount=0\nBandNCount=0\nLuluCount=0\n");
    EXPECT_TRUE(state.Prices.LuluBooks.empty());
    // A count of 0 is valid and raises no error; -1 marks that there is no format to select.
    EXPECT_EQ(state.LuluIndex, -1);
}

TEST_F(LoadConfigurationTest, ReadsOnlyTheSectionsTheFormatLoopWouldAskFor) {
    const CalculatorState state = Load(
        "[General]\nAmazonCount=0\nBandNCount=0\nLuluCount=3\n"
        "[lulubook2]\nQuality=two, any case\n"
        "[LuluBook01]\nQuality=leading zero\n"
        "[LuluBook+1]\nQuality=signed\n"
        "[LuluBook3]\nQuality=beyond the count\n"
        "[LuluBook0x1]\nQuality=hex\n"
        "[LULUBOOK2]\nQuality=second of two equal sections\n"
        "[LuluBook0]\nQuality=zero, after the others\n");
    const BookTable& books = state.Prices.LuluBooks;
    ASSERT_EQ(books.size(), 3);
    // The position of a section in the file does not matter. Format 1 stays empty because "01",
    // "+1" and "0x1" are not the plain decimal spelling of 1. For format 2 the name matches in any
    // case, and the first of two equal sections wins.
    EXPECT_EQ(books[0].Quality, "zero, after the others");
    EXPECT_EQ(books[1].Quality, "");
    EXPECT_EQ(books[2].Quality, "two, any case");
}

TEST_F(LoadConfigurationTest, AHugeCountCostsNoMemory) {
    // The count is the largest 32-bit signed value, so the last valid index is 2147483646. An
    // index without a section, such as 1000000, reads as an empty format without being stored.
    const CalculatorState state = Load(
        "[General]\nAmazonCount=0\nBandNCount=0\nLuluCount=2147483647\n"
        "[LuluBook2147483646]\nQuality=last\n[LuluBook5]\nQuality=five\n");
    const BookTable& books = state.Prices.LuluBooks;
    EXPECT_EQ(books.size(), 2147483647);
    EXPECT_EQ(books[5].Quality, "five");
    EXPECT_EQ(books[2147483646].Quality, "last");
    EXPECT_EQ(books[1000000].Quality, "");
}

// Memory follows the formats the table holds, not the sections around them: a list of
// many sections that are not formats, and a count of one, leaves a table of one.
TEST_F(LoadConfigurationTest, SectionsThatAreNotFormatsCostTheTableNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps its own account of memory";
#else
    std::string text = "[General]\nAmazonCount=0\nBandNCount=0\nLuluCount=1\n";
    for (int i = 0; i < 100000; ++i) text += "[Note" + std::to_string(i) + "]\n";
    const std::string path = dir_.Write("quiremont.ini", text).string();
    // Large blocks are mapped separately by malloc and counted in hblkhd, not in uordblks, so both
    // are added; otherwise a big reservation could go unseen.
    const auto allocated = [] {
        // The word struct is needed because the function of the same name hides the type.
        const struct mallinfo2 now = mallinfo2();
        return now.uordblks + now.hblkhd;
    };
    // Taken after the text and the path exist, so that neither counts towards the difference. The
    // second reading is made while state is still alive.
    const std::size_t before = allocated();
    CalculatorState state;
    LoadConfiguration(path, {}, state);
    // The limit below is 4 MiB, about 42 bytes for each of the 100000 sections, which leaves room
    // for small leftovers but not for a slot per section.
    EXPECT_EQ(state.Prices.LuluBooks.size(), 1);
    // Reserving a slot for each section would hold about 21 MB.
    EXPECT_LT(allocated() - before, std::size_t{4} << 20);
#endif
}

// Every format of a long list lands in its own place, whatever the order of its sections.
TEST_F(LoadConfigurationTest, ReadsALongListAsTheFormatLoopWould) {
    constexpr int kSections = 20000;
    constexpr int kCount = 19990;  // the ten highest indices lie beyond the count
    std::string text =
        "[General]\nAmazonCount=0\nBandNCount=0\nLuluCount=" + std::to_string(kCount) + "\n";
    // Backwards, and every seventh format is empty.
    for (int i = kSections - 1; i >= 0; --i) {
        // The header is written before the skip, so every seventh format has a section with no
        // keys in it, which must read the same as a default TBook.
        text += "[LuluBook" + std::to_string(i) + "]\n";
        if (i % 7 == 0) continue;
        text += "Quality=Q" + std::to_string(i) + "\nBasePrice=" + std::to_string(i) + ".5\n";
    }
    const CalculatorState state = Load(text);
    ASSERT_EQ(state.Prices.LuluBooks.size(), kCount);
    int wrong = 0;
    for (int i = 0; i < kCount; ++i) {
        TBook expected;
        if (i % 7 != 0) {
            expected.Quality = "Q" + std::to_string(i);
            // Halves are exact in binary, so the formats can be compared with != and no tolerance.
            expected.BasePrice = i + 0.5;
        }
        // The counter goes up on each mismatch, but only the first five are reported one by one.
        // With eight wrong formats there are five messages, and the check after the loop gives the
        // total.
        if (state.Prices.LuluBooks[i] != expected && ++wrong <= 5) {
            ADD_FAILURE() << "format " << i;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(LoadConfigurationTest, ReadsRealsInTheLocaleFormat) {
    const std::string list =
        "[General]\nAmazonCount=0\nBandNCount=0\nLuluCount=1\n"
        "[LuluBook0]\nBasePrice=3,25\nPricePerPage=0.012\n";
    // Just the locale's own separator is understood. Under a comma "3,25" is 3.25 and "0.012"
    // falls back to 0, and under a point it is the other way round.
    const CalculatorState comma = Load(list, NumberLocale{","});
    EXPECT_EQ(comma.Prices.LuluBooks[0].BasePrice, 3.25);
    EXPECT_EQ(comma.Prices.LuluBooks[0].PricePerPage, 0.0);
    const CalculatorState point = Load(list, NumberLocale{"."});
    EXPECT_EQ(point.Prices.LuluBooks[0].BasePrice, 0.0);
    EXPECT_EQ(point.Prices.LuluBooks[0].PricePerPage, 0.012);
}

TEST_F(LoadConfigurationTest, StopsAtTheFirstBadCountWithTheRangeError) {
    // A missing or unreadable count is left at -1, while a readable negative one such as -5 is
    // kept. LuluCount is 2 even where an earlier count is bad. Cut to 32 bits, 99999999999 would
    // be 1215752191, a believable count, so overflow must be refused.
    const struct {
        const char* general;
        std::int32_t amazon, bandN, lulu;
    } cases[] = {
        {"LuluCount=2", -1, -1, 2},                 // AmazonCount missing
        {"AmazonCount=0\nLuluCount=2", 0, -1, 2},   // BandNCount missing
        {"AmazonCount=0\nBandNCount=0", 0, 0, -1},  // LuluCount missing
        {"AmazonCount=0\nBandNCount=0\nLuluCount=-1", 0, 0, -1},
        {"AmazonCount=-5\nBandNCount=0\nLuluCount=2", -5, 0, 2},
        {"AmazonCount=0\nBandNCount=0\nLuluCount=abc", 0, 0, -1},
        {"AmazonCount=0\nBandNCount=0\nLuluCount=3.0", 0, 0, -1},
        {"AmazonCount=0\nBandNCount=0\nLuluCount=99999999999", 0, 0, -1},  // no silent wrap
        {"AmazonCount=0\nBandNCount=0\nLuluCount=4294967298", 0, 0, -1},   // would wrap to 2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.general);
        const CalculatorState state = LoadFailing(std::string("[General]\n") + c.general +
                                                  "\n[LuluBook0]\nQuality=x\n[LuluBook1]\n");
        EXPECT_EQ(state.Prices.AmazonCount, c.amazon);
        EXPECT_EQ(state.Prices.BandNCount, c.bandN);
        EXPECT_EQ(state.Prices.LuluCount, c.lulu);
        // The file does hold two format sections, so an empty table shows that the error came
        // before any format was stored.
        EXPECT_TRUE(state.Prices.LuluBooks.empty());
        EXPECT_EQ(state.LuluIndex, -1);
    }
}

TEST_F(LoadConfigurationTest, AFileWithNoValuesGivesTheRangeError) {
    LoadFailing("");
    // The length is given because the text begins with a zero byte, at which a plain C string
    // would end.
    LoadFailing(std::string("\0\x01\x02\xFF\xFE garbage \x80", 15));
}

TEST_F(LoadConfigurationTest, NoFileAtThePathIsReportedWithItsFullPath) {
    namespace fs = std::filesystem;
    // Link targets are relative and so resolve inside the link's own folder. The last two cases
    // show that a link is judged by what it leads to.
    const struct {
        const char* what;
        void (*make)(const fs::path& file);
    } cases[] = {
        {"nothing there", [](const fs::path&) {}},
        {"a folder", [](const fs::path& file) { fs::create_directory(file); }},
        {"a link to a folder",
         [](const fs::path& file) {
             fs::create_directory(file.parent_path() / "folder");
             fs::create_directory_symlink("folder", file);
         }},
        {"a link to nothing", [](const fs::path& file) { fs::create_symlink("absent", file); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs the same file name in a different state, so it gets its own folder
        // instead of the fixture's.
        test::TempDir dir;
        const fs::path path = dir.Path() / "quiremont.ini";
        c.make(path);
        CalculatorState state;
        // A try block is used instead of EXPECT_THROW because the path and the message of the
        // exception are checked too. The path must be the one passed in, not the target of a link.
        try {
            LoadConfiguration(path, {}, state);
            ADD_FAILURE() << "loaded a file that is not there";
        } catch (const PriceListMissing& error) {
            EXPECT_EQ(error.Path(), path);
            EXPECT_EQ(std::string(error.what()),
                      "Configuration file " + path.string() + " could not be found.");
        } catch (const std::exception& other) {
            ADD_FAILURE() << "reported " << other.what();
        }
    }
}

TEST_F(LoadConfigurationTest, AFileInAFolderThatCannotBeLookedIntoIsMissing) {
    namespace fs = std::filesystem;
    const fs::path folder = dir_.Path() / "locked";
    fs::create_directory(folder);
    const fs::path path = dir_.Write("locked/quiremont.ini", kThreeFormats);
    // The file has to be written before this, since without rights on the folder an ordinary user
    // can no longer reach anything in it.
    fs::permissions(folder, fs::perms::none);
    const bool canLook = access(path.c_str(), F_OK) == 0;  // as root, for one
    CalculatorState state;
    if (!canLook) {
        // A non-fatal check, so the rights are restored below even if it fails.
        EXPECT_THROW(LoadConfiguration(path, {}, state), PriceListMissing);
    }
    // Restored before the skip, which returns from the test; a folder left without rights could
    // not be emptied by an ordinary user.
    fs::permissions(folder, fs::perms::owner_all);
    if (canLook) GTEST_SKIP() << "this user may look into any folder";
}

}  // namespace
}  // namespace quiremont
