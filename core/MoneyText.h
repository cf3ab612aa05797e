#pragma once

#include <string>
#include <string_view>

#include "platform/NumberLocale.h"

namespace quiremont {

// The patterns money is shown with: literal text, then the least number of integer
// digits as zeros, then "." and the exact number of decimals as zeros.
inline constexpr std::string_view kFigurePattern = "$00.00";
inline constexpr std::string_view kBasePricePattern = "$0.00";
inline constexpr std::string_view kPricePerPagePattern = "$0.000";

// The value as money text. The value is first written with 18 significant digits
// (the precision of the x87 extended format the prices were always computed in),
// and that form is rounded half away from zero to the pattern's decimals, so that
// 7.495 (half of the double nearest 14.99) shows as 7.50. A result of zero has no
// sign. Non-finite values give "INF", "-INF" or "NAN".
std::string FormatMoney(double value, std::string_view pattern, const NumberLocale& locale);

// Money text back to a number: every "$" is dropped, then the rest must be a real
// number in the locale's notation (blanks around it allowed). Throws ConversionError,
// whose text quotes what was left after dropping the "$".
double ParseMoney(std::string_view text, const NumberLocale& locale);

}  // namespace quiremont
