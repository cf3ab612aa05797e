#include "core/Royalty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "core/MoneyText.h"
#include "tests/support/BookFormat.h"

namespace quiremont {
namespace {

struct FiguresCase {
    double basePrice, pricePerPage;
    std::int32_t pages;
    double bookPrice;
    bool fees;
    const char* printCost;
    const char* distributionFees;
    const char* serviceShare;
    const char* authorEarnings;
    const char* shownPrice;
};

const FiguresCase kFiguresCases[] = {
    {3.25, 0.012, 250, 14.99, true, "$05.05", "$07.50", "$00.49", "$01.96", "$14.99"},
    {3.25, 0.012, 100, 5.99, true, "$03.25", "$03.00", "-$00.05", "-$00.20", "$05.99"},
    {3.25, 0.012, 100, 5.99, false, "$03.25", "$00.00", "$00.55", "$02.19", "$05.99"},
    {4.5, 0.02, 500, 19.99, true, "$12.50", "$09.99", "-$00.50", "-$02.00", "$19.99"},
    {4.5, 0.02, 500, 19.99, false, "$12.50", "$00.00", "$01.50", "$05.99", "$19.99"},
    // Fewer than 100 pages (while the field is being typed in) takes pages off.
    {3.25, 0.012, 99, 5.99, false, "$03.24", "$00.00", "$00.55", "$02.20", "$05.99"},
    {3.25, 0.012, 0, 5.99, false, "$02.05", "$00.00", "$00.79", "$03.15", "$05.99"},
    // A price of 0 with fees: no fees to take, both shares negative.
    {3.25, 0.012, 100, 0.0, true, "$03.25", "$00.00", "-$00.65", "-$02.60", "$00.00"},
    // A share that rounds to zero from below shows no sign.
    {5.0, 0.0, 100, 4.999, false, "$05.00", "$00.00", "$00.00", "$00.00", "$05.00"},
    // The margin is never rounded to a double: rounded first, this share shows -$00.45.
    {2.5, 0.012, 100, 0.45, true, "$02.50", "$00.23", "-$00.46", "-$01.82", "$00.45"},
    // The print cost is carried in extended precision: in doubles 331 x 0.015 + 1.31 comes
    // to 6.27500000000000036 and shows $06.28.
    {1.31, 0.015, 431, 9.99, true, "$06.27", "$05.00", "-$00.26", "-$01.02", "$09.99"},
    // The shares are 0.2 and 0.8 in extended precision: with the doubles nearest them, the
    // first Your Make shows $08.58 and the second Lulu Share $00.54.
    {6.81, 0.00725, 325, 38.32, true, "$08.44", "$19.16", "$02.14", "$08.57", "$38.32"},
    {6.81, 0.00725, 100, 18.97, true, "$06.81", "$09.48", "$00.53", "$02.14", "$18.97"},
};

TEST(ComputeFigures, GivesTheFiguresShownForEachCase) {
    const NumberLocale locale;
    for (const auto& c : kFiguresCases) {
        const RoyaltyFigures f =
            ComputeFigures(Format(c.basePrice, c.pricePerPage), c.pages, c.fees, c.bookPrice);
        const auto money = [&](double value) { return FormatMoney(value, kFigurePattern, locale); };
        SCOPED_TRACE(std::to_string(c.pages) + " pages at " + std::to_string(c.bookPrice));
        EXPECT_EQ(money(f.PrintCost), c.printCost);
        EXPECT_EQ(money(f.DistributionFees), c.distributionFees);
        EXPECT_EQ(money(f.ServiceShare), c.serviceShare);
        EXPECT_EQ(money(f.AuthorEarnings), c.authorEarnings);
        EXPECT_EQ(money(f.BookPrice), c.shownPrice);
    }
}

TEST(ComputeFigures, HundredPagesCostExactlyTheBasePrice) {
    EXPECT_EQ(ComputeFigures(Format(3.1, 0.0137), 100, true, 9.99).PrintCost, 3.1);
}

TEST(ComputeFigures, FeesAreExactlyZeroWhenLeftOut) {
    const RoyaltyFigures f = ComputeFigures(Format(3.25, 0.012), 250, false, 14.99);
    EXPECT_EQ(f.DistributionFees, 0.0);
    EXPECT_FALSE(std::signbit(f.DistributionFees));
}

TEST(ComputeFigures, SharesComeFromOneUnroundedMargin) {
    // 14.99 - 7.495 - 5.05 in extended precision, each share rounded once.
    const RoyaltyFigures f = ComputeFigures(Format(3.25, 0.012), 250, true, 14.99);
    const long double price = 14.99;  // the double, widened
    const long double margin = (price - static_cast<double>(14.99 / 2)) - f.PrintCost;
    EXPECT_EQ(f.AuthorEarnings, static_cast<double>(margin * 0.8L));
    EXPECT_EQ(f.ServiceShare, static_cast<double>(margin * 0.2L));
}

TEST(ComputeFigures, ExtraPagesWrapInThirtyTwoBits) {
    // INT32_MIN - 100 wraps to 2147483548 extra pages; no undefined behaviour.
    const RoyaltyFigures f = ComputeFigures(Format(0.0, 1.0), INT32_MIN, false, 0.0);
    EXPECT_EQ(f.PrintCost, 2147483548.0);
}

TEST(ComputeFigures, OverflowingPriceListGivesInfinityNotACrash) {
    const RoyaltyFigures f = ComputeFigures(Format(1e308, 1e308), 500, true, 5.99);
    EXPECT_EQ(FormatMoney(f.PrintCost, kFigurePattern, NumberLocale{}), "INF");
    EXPECT_EQ(FormatMoney(f.AuthorEarnings, kFigurePattern, NumberLocale{}), "-INF");
}

}  // namespace
}  // namespace quiremont
