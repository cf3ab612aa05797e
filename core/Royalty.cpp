/*
 * Works out a sale's print cost, fees and shares from the page count and price. The order matters,
 * since the margin is taken from the fees and print cost already stored as doubles.
 */
#include "core/Royalty.h"

namespace quiremont {
namespace {

constexpr std::int32_t kPagesInBasePrice = 100;
constexpr long double kFeeDivisor = 2;
// The L suffix matters: a plain 0.2 would bring double's rounding error into the
// extended-precision product.
constexpr long double kServiceShare = 0.2L;
constexpr long double kAuthorShare = 0.8L;

// pageCount - 100 in 32-bit arithmetic that wraps, as the page field's integer does.
std::int32_t ExtraPages(std::int32_t pageCount) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(pageCount) -
                                     static_cast<std::uint32_t>(kPagesInBasePrice));
}

}  // namespace

RoyaltyFigures ComputeFigures(const TBook& book, std::int32_t pageCount, bool includeFees,
                              double bookPrice) {
    RoyaltyFigures figures;
    figures.PrintCost = static_cast<double>(
        static_cast<long double>(ExtraPages(pageCount)) * book.PricePerPage + book.BasePrice);
    figures.DistributionFees = includeFees ? static_cast<double>(bookPrice / kFeeDivisor) : 0.0;
    // 150 pages at 0.02 each over a 3.00 base cost 4.00; at a price of 20 with fees, 20 - 10 - 4
    // leaves 6, split 4.80 and 1.20.
    const long double margin =
        (static_cast<long double>(bookPrice) - figures.DistributionFees) - figures.PrintCost;
    figures.AuthorEarnings = static_cast<double>(margin * kAuthorShare);
    figures.ServiceShare = static_cast<double>(margin * kServiceShare);
    figures.BookPrice = bookPrice;
    return figures;
}

}  // namespace quiremont
