/*
 * Runs catalogue text through PriceCatalogue in memory and checks the rows written, the problems
 * reported and the totals. Tests hand their input to the free function PriceText, which gathers
 * the output stream, the callback's messages and the summary into one Priced value. The figures
 * test then gives the same book to a Calculator, with a PageView standing in for the window, and
 * expects both routes to print the same amounts. The other tests pin down the wording of problems,
 * the line numbers, the treatment of columns and the refusal of a header that lacks what pricing
 * needs.
 */
#include "core/Catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/Calculator.h"
#include "core/CatalogueAmount.h"
#include "core/CsvReader.h"

namespace quiremont {
namespace {

// Fills in just the three members these tests depend on and leaves the rest of TBook at its
// defaults.
TBook Format(std::string quality, double basePrice, double pricePerPage) {
    TBook book;
    book.Quality = std::move(quality);
    book.BasePrice = basePrice;
    book.PricePerPage = pricePerPage;
    return book;
}

// Formats 0 and 1 are those of the worked examples; "Premium" is the Quality of two.
BookTable Formats() {
    // The count comes first, then pairs of index and book. BasePrice covers the first 100 pages
    // and PricePerPage the ones after: format 0 at 250 pages costs 3.25 + 150 * 0.012 = 5.05, and
    // format 1 at 500 pages costs 4.5 + 400 * 0.02 = 12.50.
    return BookTable(3, {{0, Format("Standard", 3.25, 0.012)},
                         {1, Format("Premium", 4.5, 0.02)},
                         {2, Format("Premium", 9.0, 0.025)}});
}

// The "Lulu" page as the commands leave it: the texts they last wrote.
class PageView : public CalculatorView {
public:
    std::int32_t pageCount = 100;
    bool includeFees = true;
    // Reads go through at(), which throws for a field that has no text yet, so a figure that was
    // not written fails the test instead of passing as an empty string.
    std::map<Field, std::string> shown;

    std::int32_t PageCount() const override { return pageCount; }
    bool IncludeFees() const override { return includeFees; }
    std::string PriceText() const override { return shown.at(Field::BookPrice); }
    // Assigning the view to a string copies its characters, so the text outlives the caller's
    // buffer.
    void SetFieldText(Field field, std::string_view text) override { shown[field] = text; }
    // Warnings are dropped, so one raised while recalculating does not fail a test by itself.
    void Warn(std::string_view) override {}
};

// The rows are parsed back from text, so quoting is already undone in them. Tests that care about
// exact bytes, such as line ends, quotes or the byte order mark, compare text instead. For a
// refused catalogue, text is empty and the reason stands in summary.problem.
struct Priced {
    std::vector<std::vector<std::string>> rows;  // the header first
    std::vector<std::string> problems;           // "line: problem"
    CatalogueSummary summary;
    std::string text;
};

Priced PriceText(const std::string& catalogue, const BookTable& books = Formats()) {
    std::istringstream in(catalogue);
    std::ostringstream out;
    Priced priced;
    // Problems arrive through the callback while the rows are being priced. They are kept in the
    // order reported, with the line number in front, so one comparison covers both number and
    // wording.
    priced.summary =
        PriceCatalogue(in, out, books, [&](std::int64_t line, std::string_view problem) {
            priced.problems.push_back(std::to_string(line) + ": " + std::string(problem));
        });
    priced.text = out.str();
    std::istringstream written(priced.text);
    CsvReader reader(written);
    CsvRecord record;
    while (reader.Next(record)) priced.rows.push_back(record.fields);
    return priced;
}

// A case leaves bookPrice empty to have the price found from yourMake; the last of its figures is
// then the price expected to be found.
struct FigureCase {
    const char* what;
    std::string format, pages, fees, bookPrice, yourMake;
    // Base Price, Distribution Fees, Lulu Share, Your Make, Book Price
    std::vector<std::string> figures;
};

// These five columns keep positions 0 to 4 in the output. The three figures the header does not
// name are appended after them, at positions 5 to 7.
const char* const kFiguresHeader = "Format,Number of Pages,Fees,Book Price,Your Make\r\n";

// The window's figure text as a catalogue writes it: no "$", no leading zeros.
std::string WithoutDollarAndZeros(const std::string& shown) {
    // For example, "$05.99" becomes "5.99". "-$00.20" is first cut down to "-.20", and the return
    // then puts one zero back before the point to give "-0.20".
    std::string text;
    for (char c : shown) {
        // A zero is leading only while nothing but a minus sign has been kept, so the zeros of
        // "$10.00" survive.
        const bool leadingZero = c == '0' && (text.empty() || text == "-");
        if (c != '$' && !leadingZero) text += c;
    }
    return text.front() == '.' || text.starts_with("-.") ? text.insert(text.find('.'), "0")
                                                         : text;
}

// Each row's figures are those the window shows for the same format, pages, fees and
// list price, as its commands work them out; for a row that asks for a Your Make, the
// list price is the one found.
TEST(CatalogueTest, FiguresAreTheWindowsForTheSameBook) {
    // The first case, traced: half of 14.99 goes to distribution, 7.495, shown as 7.50. What
    // remains after the base price is 14.99 - 7.495 - 5.05 = 2.445, of which a fifth is 0.489 and
    // four fifths 1.956, shown as 0.49 and 1.96. Rounding comes last, on each figure separately.
    const FigureCase cases[] = {
        {"a worked example",
         "0",
         "250",
         "yes",
         "14.99",
         "",
         {"5.05", "7.50", "0.49", "1.96", "14.99"}},
        {"a loss, shown negative",
         "0",
         "100",
         "yes",
         "5.99",
         "",
         {"3.25", "3.00", "-0.05", "-0.20", "5.99"}},
        {"no fees", "0", "100", "no", "5.99", "", {"3.25", "0.00", "0.55", "2.19", "5.99"}},
        {"500 pages, the most",
         "1",
         "500",
         "yes",
         "19.99",
         "",
         {"12.50", "9.99", "-0.50", "-2.00", "19.99"}},
        {"dollar sign and case",
         "1",
         "500",
         "NO",
         "$19.99",
         "",
         {"12.50", "0.00", "1.50", "5.99", "19.99"}},
        {"by Quality, fees left empty",
         "Standard",
         "100",
         "",
         "0",
         "",
         {"3.25", "0.00", "-0.65", "-2.60", "0.00"}},
        {"a Book Price given wins over a Your Make",
         " 0 ",
         " 100 ",
         " yes ",
         "5.99",
         "9.99",
         {"3.25", "3.00", "-0.05", "-0.20", "5.99"}},
        {"more than two decimals",
         "0",
         "100",
         "no",
         "123.456",
         "",
         {"3.25", "0.00", "24.04", "96.16", "123.46"}},
        {"a royalty reached exactly at a whole cent",
         "0",
         "100",
         "no",
         "",
         "2.00",
         {"3.25", "0.00", "0.50", "2.00", "5.75"}},
        {"one reached only a cent above the exact price",
         "0",
         "100",
         "no",
         "",
         "2.03",
         {"3.25", "0.00", "0.51", "2.03", "5.79"}},
        {"one the rounding shows a cent early",
         "0",
         "100",
         "yes",
         "",
         "2.00",
         {"3.25", "5.75", "0.50", "2.00", "11.49"}},
        {"a negative royalty",
         "0",
         "100",
         "yes",
         "",
         "-0.20",
         {"3.25", "3.00", "-0.05", "-0.20", "5.99"}},
        {"a loss every price beats",
         "0",
         "100",
         "yes",
         "",
         "-50",
         {"3.25", "0.00", "-0.65", "-2.60", "0.00"}},
        {"a royalty at 500 pages",
         "1",
         "500",
         "no",
         "",
         "5.99",
         {"12.50", "0.00", "1.50", "5.99", "19.99"}},
        {"the ceiling reached",
         "0",
         "100",
         "no",
         "",
         "7997.40",
         {"3.25", "0.00", "1999.35", "7997.40", "10000.00"}},
    };
    // Where a Your Make is asked for, the expected price is the lowest whole cent whose rounded
    // royalty reaches it. Without fees, 5.78 yields 2.024, shown as 2.02, so 2.03 needs 5.79. With
    // fees, 11.49 yields 1.996, which already shows as 2.00, although the exact price is 11.50.
    for (const auto& c : cases) {
        const Priced priced = PriceText(kFiguresHeader + c.format + "," + c.pages + "," + c.fees +
                                        "," + c.bookPrice + "," + c.yourMake + "\r\n");
        // A fatal check, because rows[1] is indexed below; the same holds for the eight columns.
        ASSERT_EQ(priced.rows.size(), 2u) << c.what;
        // The message after << is evaluated only when the check fails, so front() is not called on
        // an empty list.
        EXPECT_TRUE(priced.problems.empty()) << c.what << ": " << priced.problems.front();
        const auto& row = priced.rows[1];
        ASSERT_EQ(row.size(), 8u) << c.what;
        // Your Make and Book Price in their own columns, the three others added.
        EXPECT_EQ((std::vector<std::string>{row[5], row[6], row[7], row[4], row[3]}), c.figures)
            << c.what;

        // The second route begins here: the same table, format, pages, fees and price, worked out
        // by the calculator.
        CalculatorState state;
        state.Prices.LuluBooks = Formats();
        // stoi skips leading blanks, so " 0 " needs no trimming. "Standard" is the Quality of
        // format 0.
        state.LuluIndex = std::stoi(c.format == "Standard" ? "0" : c.format);
        // The price as typed into the window, or the one found.
        state.BookPrice = ReadCatalogueAmount(c.bookPrice.empty() ? c.figures[4] : c.bookPrice);
        PageView page;
        page.pageCount = std::stoi(c.pages);
        // Without a letter n the fees are included, so an empty cell counts as yes, just as the
        // catalogue treats it.
        page.includeFees = c.fees.find_first_of("nN") == std::string::npos;
        // This call fills page.shown, so it must come before the figures are read from it.
        Calculator(state, page, NumberLocale{}).Recalculate();
        std::vector<std::string> window;
        for (Field field : {Field::FigureBasePrice, Field::DistributionFees, Field::LuluShare,
                            Field::YourMake, Field::BookPrice})
            window.push_back(WithoutDollarAndZeros(page.shown.at(field)));
        EXPECT_EQ(window, c.figures) << c.what << ": the window shows other figures";
    }
}

struct ProblemCase {
    const char* what;
    std::string row;  // Format,Number of Pages,Fees,Book Price,Your Make
    std::string problem;
};

TEST(CatalogueTest, ABookThatCannotBePricedSaysWhyAndKeepsItsCells) {
    // Limits are tried one step outside: 99 and 501 pages, and formats -1 and 3 for a table of
    // three. The royalty limit works the same way: without fees the highest price leaves (10000 -
    // 3.25) * 0.8 = 7997.40, so 7997.41 is a cent out of reach.
    const ProblemCase cases[] = {
        {"no format", ",100,yes,5.99,", "no Format"},
        {"an index beyond the list", "3,100,yes,5.99,",
         "format 3 is not in the price list: the price list's formats are 0 to 2"},
        {"a negative index", "-1,100,yes,5.99,",
         "format -1 is not in the price list: the price list's formats are 0 to 2"},
        {"an unknown Quality", "Deluxe,100,yes,5.99,",
         "no format of the price list has the Quality \"Deluxe\""},
        {"a Quality of two formats", "Premium,100,yes,5.99,",
         "2 formats have the Quality \"Premium\" (1, 2): give the format's index"},
        {"pages not a number", "0,many,yes,5.99,",
         "the Number of Pages \"many\" is not a whole number"},
        {"pages not whole", "0,150.5,yes,5.99,",
         "the Number of Pages \"150.5\" is not a whole number"},
        {"one page too few", "0,99,yes,5.99,", "the Number of Pages 99 is outside 100 to 500"},
        {"one page too many", "0,501,yes,5.99,", "the Number of Pages 501 is outside 100 to 500"},
        {"fees neither yes nor no", "0,100,maybe,5.99,",
         "the Fees \"maybe\" are neither yes nor no"},
        {"a price that is not a number", "0,100,yes,5.99.1,",
         "Book Price: '5.99.1' is not a valid floating point value"},
        {"a price below 0", "0,100,yes,-1,", "the Book Price -1.00 is below 0"},
        {"a royalty that is not a number", "0,100,yes,,lots",
         "Your Make: 'lots' is not a valid floating point value"},
        {"neither price nor royalty", "0,100,yes,,",
         "the row has neither a Book Price nor a Your Make"},
        {"a royalty beyond the ceiling", "0,100,no,,7997.41",
         "no list price from 0.00 to 10000.00 gives a Your Make of 7997.41 or more"},
        {"too many fields", "0,100,yes,5.99,,extra", "the row has 6 fields, the header 5"},
    };
    for (const auto& c : cases) {
        const Priced priced = PriceText(std::string(kFiguresHeader) + c.row + "\r\n");
        EXPECT_EQ(priced.problems, std::vector<std::string>{"2: " + c.problem}) << c.what;
        EXPECT_EQ(priced.summary.failedBooks, 1) << c.what;
        // What the row gave is still there; the three figures it would have got are empty
        // (a row too long for the header is written as it came).
        const std::string added = c.row.ends_with(",extra") ? "" : ",,,";
        // The first line end closes the header, so the text from two characters later is the row
        // and whatever follows it.
        EXPECT_EQ(priced.text.substr(priced.text.find("\r\n") + 2), c.row + added + "\r\n")
            << c.what;
    }
}

TEST(CatalogueTest, LinesAreCountedInTheFileAndEveryOtherRowIsPriced) {
    const Priced priced = PriceText(
        "Title,Format,Number of Pages,Book Price\r\n"
        "\"A title\r\non two lines\",0,100,5.99\r\n"  // lines 2 and 3
        "Bad,0,99,5.99\r\n"                           // line 4
        "\r\n"                                        // line 5, no book
        "Good,1,500,19.99\r\n"                        // line 6
        "Worse,9,100,5.99\r\n"                        // line 7
        "\"Open,0,100,5.99\r\n");                     // line 8, to the end
    EXPECT_EQ(priced.problems,
              (std::vector<std::string>{
                  "4: the Number of Pages 99 is outside 100 to 500",
                  "7: format 9 is not in the price list: the price list's formats are 0 to 2",
                  "8: a quoted field is not closed before the catalogue ends"}));
    EXPECT_EQ(priced.summary.books, 5);
    EXPECT_EQ(priced.summary.failedBooks, 3);
    // This header lacks Your Make too, so four columns are added and a failed row gets four empty
    // cells. The unclosed field swallows the rest of the input, and is written back closed and
    // without added cells. With no Fees column, fees are charged.
    EXPECT_EQ(priced.text,
              "Title,Format,Number of Pages,Book Price,Base Price,Distribution Fees,Lulu "
              "Share,Your Make\r\n"
              "\"A title\r\non two lines\",0,100,5.99,3.25,3.00,-0.05,-0.20\r\n"
              "Bad,0,99,5.99,,,,\r\n"
              "\r\n"
              "Good,1,500,19.99,12.50,9.99,-0.50,-2.00\r\n"
              "Worse,9,100,5.99,,,,\r\n"
              "\"Open,0,100,5.99\r\n\"\r\n");
}

TEST(CatalogueTest, OtherColumnsPassThroughAndTheFiguresGoWhereTheHeaderHasThem) {
    // Header names match whatever their case or surrounding blanks, yet are written back as they
    // came.
    const Priced priced = PriceText(
        "\xEF\xBB\xBF"
        "your make,ISBN,FORMAT, number of pages ,Lulu Share,Notes\n"
        "2.00,978-0,Standard,100,old,\"fees, we said\"\n");
    EXPECT_TRUE(priced.problems.empty());
    // Lulu Share already has a column, so its "old" is overwritten in place, while the three
    // missing figures are appended. Line ends become CRLF even though the input used LF, and the
    // note keeps its quotes because it contains a comma.
    EXPECT_EQ(priced.text,
              "\xEF\xBB\xBF"
              "your make,ISBN,FORMAT, number of pages ,Lulu Share,Notes,Base Price,"
              "Distribution Fees,Book Price\r\n"
              "2.00,978-0,Standard,100,0.50,\"fees, we said\",3.25,5.75,11.49\r\n");
}

TEST(CatalogueTest, ACatalogueThatCannotServeIsRefusedWithNothingWritten) {
    // The repeated column differs in case from the first, so duplicates are found by the same
    // loose match as names. Columns in the message count from 1.
    const std::pair<std::string, std::string> cases[] = {
        {"", "the catalogue is empty: it needs a header row"},
        {"Title,Number of Pages,Book Price\r\n", "the header has no column \"Format\""},
        {"Format,Book Price\r\n", "the header has no column \"Number of Pages\""},
        {"Format,Number of Pages,Fees\r\n",
         "the header has neither a column \"Book Price\" nor a column \"Your Make\""},
        {"Format,Number of Pages,Book Price,format\r\n",
         "the header names the column \"Format\" twice (columns 1 and 4)"},
    };
    for (const auto& [catalogue, problem] : cases) {
        const Priced priced = PriceText(catalogue);
        EXPECT_EQ(priced.summary.problem, problem) << catalogue;
        EXPECT_EQ(priced.text, "") << catalogue;
    }
    // A header alone is a catalogue of no books.
    const Priced headerOnly = PriceText("Format,Number of Pages,Book Price\r\n");
    EXPECT_EQ(headerOnly.summary.problem, "");
    EXPECT_EQ(headerOnly.summary.books, 0);
}

TEST(CatalogueTest, AQualityIsNotLookedUpInATableTooLargeToRead) {
    // The table claims one format more than the lookup limit but stores a single one, so the test
    // stays cheap.
    const BookTable huge(FormatFinder::kMostFormatsByQuality + 1, {{0, Format("Standard", 1, 0)}});
    const Priced priced = PriceText(
        "Format,Number of Pages,Book Price\r\n"
        "Standard,100,5\r\n0,100,5\r\n",
        huge);
    EXPECT_EQ(priced.problems,
              std::vector<std::string>{"2: the price list names 1000001 formats, too many to "
                                       "look one up by its Quality: give its index"});
    // The base price is the first added column, at position 3: 1 + 0 * 0 = 1.00.
    EXPECT_EQ(priced.rows.at(2).at(3), "1.00");  // by index it is priced
}

}  // namespace
}  // namespace quiremont
