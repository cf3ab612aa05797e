#include "core/ListPriceSearch.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "core/MoneyText.h"
#include "core/Royalty.h"

namespace quiremont {
namespace {

const NumberLocale kPointNumbers{"."};

// How far the figures the window computes may lie from the exact ones, in dollars: a few
// roundings of amounts below 2e9 at a double's precision come to under 1e-6. Taken far
// wider, since a wider bound costs only a few more prices to try.
constexpr long double kComputingSlack = 1e-4L;
// The display rounds to the nearest cent.
constexpr long double kDisplaySlack = 0.005L;

// `wanted` as the shortest decimal that reads back as the same double, rounded up to
// whole cents. Its magnitude is at most kSearchedAmountLimit.
std::int64_t WantedCents(double wanted) {
    char buffer[400];  // the longest is the least subnormal's, some 330 characters
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, wanted, std::chars_format::fixed);
    const std::string text(buffer, written.ptr);
    const bool negative = text.front() == '-';
    const std::size_t digitsAt = negative ? 1 : 0;
    const std::size_t point = text.find('.');
    const std::string whole = text.substr(digitsAt, point - digitsAt);
    const std::string decimals = point == std::string::npos ? "" : text.substr(point + 1);
    std::int64_t cents = std::stoll(whole) * 100;
    for (std::size_t i = 0; i < 2; ++i)
        cents += (i < decimals.size() ? decimals[i] - '0' : 0) * (i == 0 ? 10 : 1);
    const bool moreDecimals =
        decimals.size() > 2 && decimals.find_first_not_of('0', 2) != std::string::npos;
    // Up means toward +infinity: 2.001 needs 2.01, -2.009 is met by -2.00.
    if (negative) return -cents;
    return moreDecimals ? cents + 1 : cents;
}

std::int64_t ShownYourMake(const TBook& book, std::int32_t pageCount, bool includeFees,
                           std::int64_t priceCents) {
    return ShownCents(
        ComputeFigures(book, pageCount, includeFees, PriceOfCents(priceCents)).AuthorEarnings);
}

}  // namespace

std::int64_t ShownCents(double figure) {
    const std::string shown = FormatMoney(figure, kFigurePattern, kPointNumbers);
    std::int64_t cents = 0;
    for (char c : shown) {
        if (c >= '0' && c <= '9') cents = cents * 10 + (c - '0');
    }
    return shown.front() == '-' ? -cents : cents;
}

double PriceOfCents(std::int64_t cents) {
    // Both numbers are exact in a double, and division rounds to the nearest double.
    return static_cast<double>(cents) / 100.0;
}

// Your Make is k * price - 0.8 * print cost, k being 0.4 with the fees and 0.8 without,
// computed with a tiny error and shown rounded to the cent. So a price whose exact
// Your Make lies half a cent and the error below the wanted amount cannot show it, and
// one whose exact Your Make lies that far above it must. Only the prices between those
// two bounds, a few cents apart, are tried, lowest first: the first that shows enough is
// the answer, whether or not the shown Your Make never falls as the price rises.
std::optional<std::int64_t> LowestListPriceCents(const TBook& book, std::int32_t pageCount,
                                                 bool includeFees, double wanted) {
    if (!(wanted <= kSearchedAmountLimit)) return std::nullopt;  // NaN too
    wanted = std::max(wanted, -kSearchedAmountLimit);
    const double printCost = ComputeFigures(book, pageCount, includeFees, 0).PrintCost;
    if (!(std::fabs(printCost) <= kSearchedAmountLimit)) return std::nullopt;
    // Below the limit every Your Make lies above -kSearchedAmountLimit, as does the
    // wanted amount once raised to it: both ask for the lowest price, 0.

    const long double wantedDollars = WantedCents(wanted) / 100.0L;
    const long double perDollar = includeFees ? 0.4L : 0.8L;
    const long double costShare = 0.8L * printCost;
    const auto centsWhereExactIs = [&](long double yourMake) {
        return (yourMake + costShare) / perDollar * 100;
    };
    const long double slack = kDisplaySlack + kComputingSlack;
    const long double surelyShort = std::floor(centsWhereExactIs(wantedDollars - slack)) - 1;
    const long double surelyEnough = std::ceil(centsWhereExactIs(wantedDollars + slack)) + 1;
    if (surelyShort > kListPriceCeilingCents) return std::nullopt;

    const std::int64_t from = std::max<std::int64_t>(0, static_cast<std::int64_t>(surelyShort));
    const std::int64_t to = std::min<std::int64_t>(
        kListPriceCeilingCents, std::max<std::int64_t>(0, static_cast<std::int64_t>(surelyEnough)));
    const std::int64_t wantedCents = WantedCents(wanted);
    for (std::int64_t cents = from; cents <= to; ++cents) {
        if (ShownYourMake(book, pageCount, includeFees, cents) >= wantedCents) return cents;
    }
    return std::nullopt;
}

}  // namespace quiremont
