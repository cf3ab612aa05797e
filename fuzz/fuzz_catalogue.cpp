// Arbitrary bytes as a catalogue. Pricing must end, throw nothing, and keep its word:
// every book row is written once, one problem is reported per failed row, on a line
// that the text has, and a catalogue it refuses leaves nothing written.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "core/Catalogue.h"
#include "core/CsvReader.h"

namespace {

using namespace quiremont;

void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "catalogue invariant broken: %s\n", what);
    std::abort();
}

BookTable Formats() {
    TBook standard;
    standard.Quality = "Standard";
    standard.BasePrice = 3.25;
    standard.PricePerPage = 0.012;
    TBook premium = standard;
    premium.Quality = "Premium";
    premium.BasePrice = 4.5;
    return BookTable(4, {{0, standard}, {1, premium}, {2, premium}});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const BookTable books = Formats();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    std::ostringstream out;
    std::int64_t reported = 0;
    std::int64_t lastLine = 1;
    const auto summary = PriceCatalogue(in, out, books, [&](std::int64_t line, std::string_view) {
        Require(line > lastLine, "problems come in line order, after the header");
        lastLine = line;
        ++reported;
    });
    Require(reported == summary.failedBooks, "one problem for each failed book");
    if (!summary.problem.empty()) {
        Require(out.str().empty(), "a refused catalogue writes nothing");
        return 0;
    }
    Require(lastLine <= 1 + static_cast<std::int64_t>(std::count(text.begin(), text.end(), '\n') +
                                                      std::count(text.begin(), text.end(), '\r')),
            "a problem's line is in the text");
    // The output reads back as the header and one record for each row read.
    std::istringstream written(out.str());
    CsvReader reader(written);
    CsvRecord record;
    std::int64_t records = 0;
    while (reader.Next(record)) ++records;
    Require(records >= 1 + summary.books, "every book row is written");
    return 0;
}
