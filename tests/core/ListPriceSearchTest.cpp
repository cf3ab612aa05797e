/*
 * Checks the search for the lowest list price, in whole cents, at which the author's earnings as
 * shown reach a wanted amount. ShownCents is pinned down first, because the exhaustive scan that
 * the search is then compared with relies on it. The last test covers what the scan leaves out:
 * parts of a cent, the price ceiling and amounts far outside the range.
 */
#include "core/ListPriceSearch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/Royalty.h"
#include "tests/support/BookFormat.h"

namespace quiremont {
namespace {

// Earnings are compared as rounded for display, not as computed. For 100 pages at a base price of
// 3.25 without fees, 575 cents leave a margin of 2.50, and 0.8 of that gives 200.
std::int64_t ShownYourMake(const TBook& book, std::int32_t pages, bool fees, std::int64_t cents) {
    return ShownCents(ComputeFigures(book, pages, fees, PriceOfCents(cents)).AuthorEarnings);
}

TEST(ListPriceSearchTest, ShownCentsAreTheWindowsFigureText) {
    // Halves go away from zero, so 0.125 gives 13 and -0.005 gives -1. The stored double decides
    // what is a half: 9.995 lies just below one and gives 999.
    const std::pair<double, std::int64_t> cases[] = {{5.52, 552},  {-0.31, -31},     {-0.004, 0},
                                                     {-0.005, -1}, {0.125, 13},      {7.495, 750},
                                                     {9.995, 999}, {1234.5, 123450}, {0, 0}};
    for (const auto& [figure, cents] : cases) EXPECT_EQ(ShownCents(figure), cents) << figure;
}

// The answer is held to the plainest search there is: every cent from 0 up, until the
// shown Your Make is enough. Formats, page counts and fees of many kinds, and every
// wanted amount in whole cents from a loss to a good royalty, as the doubles that typing
// them gives (0.07 is a little above 7 cents).
TEST(ListPriceSearchTest, FindsTheLowestPriceThatEveryCentFromZeroWouldFind) {
    const TBook formats[] = {Format(3.25, 0.012),   Format(4.5, 0.02), Format(2.35, 0.011),
                             Format(0.333, 0.0125), Format(0, 0),      Format(7.77, 0.0333)};
    // Must reach past the dearest answer. The last format at 500 pages costs 7.77 + 400 x 0.0333 =
    // 21.09 to print; earning 30.00 with fees then takes about 2 x (37.50 + 21.09) = 117.18, or
    // 11718 cents.
    constexpr std::int64_t kScannedCents = 14000;
    for (const TBook& book : formats) {
        for (std::int32_t pages : {100, 257, 500}) {
            for (bool fees : {true, false}) {
                // Indexed by the price in cents and filled once per format, page count and fee
                // setting, so the 4501 wanted amounts share one set of computed figures.
                std::vector<std::int64_t> shown;
                for (std::int64_t cents = 0; cents <= kScannedCents; ++cents)
                    shown.push_back(ShownYourMake(book, pages, fees, cents));
                for (std::int64_t wanted = -1500; wanted <= 3000; ++wanted) {
                    std::optional<std::int64_t> lowest;
                    for (std::int64_t cents = 0; cents <= kScannedCents && !lowest; ++cents)
                        if (shown[cents] >= wanted) lowest = cents;
                    // Without this check, an amount the scan never reaches would leave lowest
                    // empty and pass for "no such price".
                    ASSERT_TRUE(lowest) << "the scan is too short for " << wanted;
                    ASSERT_EQ(LowestListPriceCents(book, pages, fees, PriceOfCents(wanted)), lowest)
                        << "base " << book.BasePrice << " per page " << book.PricePerPage << ", "
                        << pages << " pages, fees " << fees << ", wanted " << wanted;
                }
            }
        }
    }
}

struct SearchCase {
    const char* what;
    double basePrice, pricePerPage;
    std::int32_t pages;
    bool fees;
    double wanted;
    // Empty when no price up to the ceiling is enough.
    std::optional<std::int64_t> cents;
};

TEST(ListPriceSearchTest, AnswersAtTheEdges) {
    // With fees, 11.49 leaves 11.49 - 5.745 - 3.25 = 2.495, and 0.8 of it is 1.996, shown as 2.00;
    // hence 1149 and not 1150. A wanted 2.001 is more than the 2.00 shown at 575, so it takes 576,
    // which shows 2.01. Below zero, -0.205 lies between -0.21 and -0.20, and only -0.20 is enough.
    const SearchCase cases[] = {
        {"exactly reached at a whole cent", 3.25, 0.012, 100, false, 2.00, 575},
        {"shown as reached a cent below the exact price", 3.25, 0.012, 100, true, 2.00, 1149},
        {"a part of a cent asks for the next cent", 3.25, 0.012, 100, false, 2.001, 576},
        {"a negative royalty", 3.25, 0.012, 100, true, -0.20, 599},
        {"a part of a cent below zero rounds up too", 3.25, 0.012, 100, true, -0.205, 599},
        {"a loss every price beats", 3.25, 0.012, 100, true, -100, 0},
        {"a loss beyond the searched range is beaten too", 3.25, 0.012, 100, true, -1e300, 0},
        {"reached at the ceiling itself", 3.25, 0.012, 100, false, 7997.40, kListPriceCeilingCents},
        {"a cent more is beyond the ceiling", 3.25, 0.012, 100, false, 7997.41, std::nullopt},
        {"far beyond it", 3.25, 0.012, 100, false, 1e300, std::nullopt},
        {"a print cost beyond the searched range", 2e9, 0, 100, false, -5, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            LowestListPriceCents(Format(c.basePrice, c.pricePerPage), c.pages, c.fees, c.wanted),
            c.cents)
            << c.what;
    }
}

}  // namespace
}  // namespace quiremont
