#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "core/FormatFinder.h"
#include "core/PriceList.h"
#include "core/Royalty.h"

namespace quiremont {

// One book of a catalogue, as its cells give it (any of them may be empty).
struct BookRequest {
    std::string_view format;
    std::string_view pageCount;
    std::string_view fees;       // "yes" or "no"; empty means yes
    std::string_view bookPrice;  // the list price; when empty, the Your Make wanted
    std::string_view yourMake;
};

// The figures the window shows for the book, or why it cannot be priced.
struct PricedBook {
    std::optional<RoyaltyFigures> figures;
    std::string problem;
};

// Prices one book as the window would: its format, its page count (100 to 500, as the
// window's field holds it), the fees box, and its list price (0 or more, as the window
// takes one). A book asked for by the Your Make it should earn gets the lowest list price
// in whole cents up to the search's ceiling at which the window shows that much.
PricedBook PriceBook(FormatFinder& formats, const BookRequest& request);

struct CatalogueSummary {
    std::int64_t books = 0;        // rows that name a book
    std::int64_t failedBooks = 0;  // of those, the ones that could not be priced
    std::string problem;           // set when the catalogue as a whole cannot be read
};

// Called for each row that cannot be priced: the line it starts on (the header is line
// 1) and why.
using RowProblemReport = std::function<void(std::int64_t line, std::string_view problem)>;

// Reads a catalogue (CSV, one book a row, columns found by their header names without
// regard to case) from `in` and writes it to `out` a row at a time, each row with Base
// Price, Distribution Fees, Lulu Share, Your Make and Book Price filled in; those of the
// five the header lacks are added after its own columns, which pass through untouched.
// A row that cannot be priced is reported and keeps its cells, less the figures it would
// have had. Needs the columns Format, Number of Pages, and Book Price or Your Make;
// without them, or without any header, nothing is written and `problem` says why.
CatalogueSummary PriceCatalogue(std::istream& in, std::ostream& out, const BookTable& books,
                                const RowProblemReport& report);

}  // namespace quiremont
