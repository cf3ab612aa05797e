/*
 * Prices the books of a CSV catalogue one row at a time. PriceCatalogue reads the header into a
 * Layout, which says where each known column stands, and PriceRow then uses it to hand a row's
 * cells to PriceBook and to write the figures back into the same record. PriceBook knows nothing
 * of CSV and works on the texts of one book. Failures travel as problem texts, an empty one
 * meaning success, so that a bad row is reported and the next one still gets its turn.
 */
#include "core/Catalogue.h"

#include <array>
#include <cmath>
#include <vector>

#include "core/CatalogueAmount.h"
#include "core/CsvReader.h"
#include "core/Errors.h"
#include "core/ListPriceSearch.h"
#include "platform/AsciiText.h"
#include "platform/NumberText.h"

namespace quiremont {
namespace {

constexpr std::int32_t kFewestPages = 100;
constexpr std::int32_t kMostPages = 500;

// The columns the program reads or fills, named as the window names its fields.
enum Column {
    // Each value indexes kColumnNames and Layout::at, so a new column goes before kColumnCount and
    // its name at the same place in the array. A name left out there would be an empty one, which
    // matches blank header cells.
    kFormat,
    kPageCount,
    kFees,
    kBookPrice,
    kYourMake,
    kBasePrice,
    kDistributionFees,
    kLuluShare,
    kColumnCount
};
constexpr std::array<std::string_view, kColumnCount> kColumnNames = {
    "Format",     "Number of Pages",   "Fees",      "Book Price", "Your Make",
    "Base Price", "Distribution Fees", "Lulu Share"};
// The figures each priced row gets, in the order they are added to a header without them.
constexpr std::array<Column, 5> kFigureColumns = {kBasePrice, kDistributionFees, kLuluShare,
                                                  kYourMake, kBookPrice};

// Blanks around the text go and ASCII letters are lowered, so " FEES " and "Fees" compare equal.
std::string Lowered(std::string_view text) {
    std::string lowered;
    for (char c : TrimBlanks(text)) lowered += LowerAscii(c);
    return lowered;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Where each column is in a row: its index, or none.
struct Layout {
    std::array<std::optional<std::size_t>, kColumnCount> at;
    // The header's width before any figures are added; a row with more fields than this is
    // refused.
    std::size_t inputWidth = 0;

    // A column the header lacks reads as an empty cell. The view points into `fields`, which must
    // already have the output width and must not be resized while the view is in use.
    std::string_view Cell(const std::vector<std::string>& fields, Column column) const {
        return at[column] ? std::string_view(fields[*at[column]]) : std::string_view();
    }
};

// The header's columns, with the missing figures added; a problem when it cannot serve.
std::string ReadHeader(std::vector<std::string>& header, Layout& layout) {
    layout.inputWidth = header.size();
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string name = Lowered(header[i]);
        for (int column = 0; column < kColumnCount; ++column) {
            // A header name that matches nothing in the table gets no place in the layout, and its
            // column passes through.
            if (name != Lowered(kColumnNames[column])) continue;
            if (layout.at[column])
                return "the header names the column " + Quoted(kColumnNames[column]) +
                       " twice (columns " + std::to_string(*layout.at[column] + 1) + " and " +
                       std::to_string(i + 1) + ")";
            layout.at[column] = i;
        }
    }
    for (Column needed : {kFormat, kPageCount}) {
        if (!layout.at[needed]) return "the header has no column " + Quoted(kColumnNames[needed]);
    }
    // Has to come before the loop below, which adds whichever of the two is missing and would make
    // this test pass for any header.
    if (!layout.at[kBookPrice] && !layout.at[kYourMake])
        return "the header has neither a column \"Book Price\" nor a column \"Your Make\"";
    for (Column figure : kFigureColumns) {
        if (layout.at[figure]) continue;
        // The size before the append is the new column's index. A header of Format, Number of
        // Pages and Book Price gets Base Price at 3, Distribution Fees at 4, Lulu Share at 5 and
        // Your Make at 6.
        layout.at[figure] = header.size();
        header.emplace_back(kColumnNames[figure]);
    }
    return {};
}

// The limits themselves pass: 100 and 500 are taken, while 99 and 501 set the problem and give
// nullopt.
std::optional<std::int32_t> ReadPageCount(std::string_view text, std::string& problem) {
    text = TrimBlanks(text);
    const auto pages = TextToInteger(text);
    if (!pages) {
        problem = "the Number of Pages " + Quoted(text) + " is not a whole number";
    } else if (*pages < kFewestPages || *pages > kMostPages) {
        problem = "the Number of Pages " + std::string(text) + " is outside " +
                  std::to_string(kFewestPages) + " to " + std::to_string(kMostPages);
    } else {
        return pages;
    }
    return std::nullopt;
}

std::optional<bool> ReadFees(std::string_view text, std::string& problem) {
    const std::string answer = Lowered(text);
    // A catalogue without a Fees column gives empty cells here, so its books are priced with the
    // fees.
    if (answer.empty() || answer == "yes") return true;
    if (answer == "no") return false;
    problem = "the Fees " + Quoted(TrimBlanks(text)) + " are neither yes nor no";
    return std::nullopt;
}

std::optional<double> ReadAmount(std::string_view column, std::string_view text,
                                 std::string& problem) {
    // The parser's exception becomes a problem of this row; let through, it would end the whole
    // catalogue.
    try {
        return ReadCatalogueAmount(text);
    } catch (const ConversionError& notANumber) {
        problem = std::string(column) + ": " + notANumber.what();
        return std::nullopt;
    }
}

std::optional<double> ReadBookPrice(std::string_view text, std::string& problem) {
    const auto price = ReadAmount("Book Price", text, problem);
    if (price && *price < 0) {
        problem = "the Book Price " + CatalogueAmount(*price) + " is below 0";
        return std::nullopt;
    }
    return price;
}

// The list price that earns `wanted`, or a problem.
std::optional<double> SearchBookPrice(const TBook& book, std::int32_t pages, bool fees,
                                      double wanted, std::string& problem) {
    // The price passed is 0 because only the print cost is read from the result.
    const double printCost = ComputeFigures(book, pages, fees, 0).PrintCost;
    // Negated so that a NaN print cost is refused too, as it fails the comparison.
    if (!(std::abs(printCost) <= kSearchedAmountLimit)) {
        problem = "the print cost " + CatalogueAmount(printCost) +
                  " is beyond what the search for a list price handles";
        return std::nullopt;
    }
    if (const auto cents = LowestListPriceCents(book, pages, fees, wanted))
        return PriceOfCents(*cents);
    problem = "no list price from 0.00 to " +
              CatalogueAmount(PriceOfCents(kListPriceCeilingCents)) + " gives a Your Make of " +
              CatalogueAmount(wanted) + " or more";
    return std::nullopt;
}

// An unclosed quote is not blank even with nothing after it, so it reaches PriceRow and is
// reported.
bool IsBlankLine(const CsvRecord& record) {
    return record.fields.size() == 1 && record.fields[0].empty() && !record.unclosedQuote;
}

// Prices one row in place; the problem when it cannot be priced.
std::string PriceRow(CsvRecord& record, const Layout& layout, std::size_t outputWidth,
                     FormatFinder& formats) {
    auto& fields = record.fields;
    if (record.unclosedQuote) return "a quoted field is not closed before the catalogue ends";
    if (fields.size() > layout.inputWidth)
        return "the row has " + std::to_string(fields.size()) + " fields, the header " +
               std::to_string(layout.inputWidth);
    // The row has at most inputWidth fields and the output is no narrower, so this only adds empty
    // cells and cuts none. It comes before the request is built, since resizing could move the
    // strings its views point into.
    fields.resize(outputWidth);
    BookRequest request{layout.Cell(fields, kFormat), layout.Cell(fields, kPageCount),
                        layout.Cell(fields, kFees), layout.Cell(fields, kBookPrice),
                        layout.Cell(fields, kYourMake)};
    // Noted before any cell is filled: the request's views look into the cells that `fill`
    // overwrites, so it must not be read after the first fill.
    const bool priceGiven = !TrimBlanks(request.bookPrice).empty();
    const PricedBook priced = PriceBook(formats, request);
    const auto fill = [&](Column column, const std::string& text) {
        fields[*layout.at[column]] = text;
    };
    if (!priced.figures) {
        // The row keeps what it gave; only what the program would have worked out is empty.
        for (Column figure : {kBasePrice, kDistributionFees, kLuluShare}) fill(figure, {});
        // The cell that served as input stays. A given price of 9.99 is kept and Your Make
        // emptied; without a price, the Your Make asked for is kept and Book Price emptied.
        fill(priceGiven ? kYourMake : kBookPrice, {});
        return priced.problem;
    }
    const RoyaltyFigures& figures = *priced.figures;
    fill(kBasePrice, CatalogueAmount(figures.PrintCost));
    fill(kDistributionFees, CatalogueAmount(figures.DistributionFees));
    fill(kLuluShare, CatalogueAmount(figures.ServiceShare));
    // This also replaces a Your Make that was asked for, by what the price found really earns,
    // which may be more.
    fill(kYourMake, CatalogueAmount(figures.AuthorEarnings));
    fill(kBookPrice, CatalogueAmount(figures.BookPrice));
    return {};
}

}  // namespace

// The checks run in the order format, pages, fees, price, and the first failure ends them, so a
// row with several faults reports one. The result holds either figures or a problem.
PricedBook PriceBook(FormatFinder& formats, const BookRequest& request) {
    PricedBook priced;
    const auto format = formats.Find(request.format);
    if (format.index < 0) {
        priced.problem = format.problem;
        return priced;
    }
    const auto pages = ReadPageCount(request.pageCount, priced.problem);
    if (!pages) return priced;
    const auto fees = ReadFees(request.fees, priced.problem);
    if (!fees) return priced;
    const TBook& book = formats.Book(format.index);

    std::optional<double> price;
    // A Book Price wins when both cells are filled, and the Your Make is then not even parsed.
    if (!TrimBlanks(request.bookPrice).empty()) {
        price = ReadBookPrice(request.bookPrice, priced.problem);
    } else if (!TrimBlanks(request.yourMake).empty()) {
        if (const auto wanted = ReadAmount("Your Make", request.yourMake, priced.problem))
            price = SearchBookPrice(book, *pages, *fees, *wanted, priced.problem);
    } else {
        priced.problem = "the row has neither a Book Price nor a Your Make";
    }
    // No price here means that one of the branches above has already set the problem.
    if (price) priced.figures = ComputeFigures(book, *pages, *fees, *price);
    return priced;
}

CatalogueSummary PriceCatalogue(std::istream& in, std::ostream& out, const BookTable& books,
                                const RowProblemReport& report) {
    CatalogueSummary summary;
    CsvReader reader(in);
    CsvRecord record;
    if (!reader.Next(record)) {
        summary.problem = "the catalogue is empty: it needs a header row";
        return summary;
    }
    Layout layout;
    summary.problem = ReadHeader(record.fields, layout);
    if (!summary.problem.empty()) return summary;
    // ReadHeader has added the missing figures to the record by now, so this is the width of the
    // rows written.
    const std::size_t outputWidth = record.fields.size();
    // The mark waits until the header is accepted, and goes before everything else because it
    // counts as one only at the start of a text.
    if (reader.HadByteOrderMark()) out << "\xEF\xBB\xBF";
    WriteCsvRecord(out, record.fields);

    FormatFinder formats(books);
    while (reader.Next(record)) {
        // Handled apart from the books: padded to the output width, a blank line would become a
        // row of empty cells and be reported as a failure.
        if (IsBlankLine(record)) {
            out << "\r\n";
            continue;
        }
        ++summary.books;
        const std::string problem = PriceRow(record, layout, outputWidth, formats);
        // A failed row is still written below, which keeps the output's rows in step with the
        // input's.
        if (!problem.empty()) {
            ++summary.failedBooks;
            report(record.line, problem);
        }
        WriteCsvRecord(out, record.fields);
    }
    return summary;
}

}  // namespace quiremont
