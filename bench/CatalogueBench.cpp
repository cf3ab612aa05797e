// Speed of pricing a catalogue: rows in CSV through the whole reading, pricing and
// writing, half of them at a list price and half asking for the one that earns a royalty.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "core/Catalogue.h"

namespace quiremont {
namespace {

BookTable SampleFormats() {
    std::vector<BookTable::Entry> formats;
    for (std::int32_t i = 0; i < 6; ++i) {
        TBook book;
        book.Quality = "Format " + std::to_string(i);
        book.BasePrice = 2.35 + 0.55 * i;
        book.PricePerPage = 0.011 + 0.003 * i;
        formats.emplace_back(i, book);
    }
    return BookTable(6, std::move(formats));
}

std::string Catalogue(std::int64_t rows) {
    std::string text = "Title,Format,Number of Pages,Fees,Book Price,Your Make\r\n";
    for (std::int64_t i = 0; i < rows; ++i) {
        const std::string price = std::to_string(9 + i % 20) + ".99";
        const std::string wanted = std::to_string(i % 7) + "." + std::to_string(10 + i % 90);
        text += "\"Book " + std::to_string(i) + ", a title\"," + std::to_string(i % 6) + "," +
                std::to_string(100 + i % 401) + "," + (i % 3 ? "yes" : "no") + "," +
                (i % 2 ? price + "," : "," + wanted) + "\r\n";
    }
    return text;
}

void BM_PriceCatalogue(benchmark::State& state) {
    const BookTable books = SampleFormats();
    const std::string text = Catalogue(state.range(0));
    for (auto _ : state) {
        std::istringstream in(text);
        std::ostringstream out;
        const auto summary =
            PriceCatalogue(in, out, books, [](std::int64_t, std::string_view) {});
        benchmark::DoNotOptimize(summary);
        benchmark::DoNotOptimize(out.str().size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PriceCatalogue)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quiremont

BENCHMARK_MAIN();
