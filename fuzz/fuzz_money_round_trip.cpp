// Money text read back: for a finite x, ParseMoney(FormatMoney(x, pattern)) lies within
// half a unit of the pattern's last place of x. The first 8 bytes are the double's bits,
// a 9th byte (if any) picks the decimal separator (".", "," or the two-byte U+066B).
//
// The bound allows for what the text is made from: FormatMoney rounds the 18-digit
// form of x, not x itself (at most half a unit in the 18th digit, under 1e-17 of |x|),
// and reading the text back rounds to the nearest double (half the spacing of doubles
// near x). At large magnitudes those terms dominate and the text must give x back.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "core/MoneyText.h"

namespace {

using namespace quiremont;

constexpr std::string_view kSeparators[] = {".", ",", "\u066B"};

struct Case {
    std::string_view pattern;
    long double halfUnit;
};

constexpr Case kPatterns[] = {
    {kPricePerPagePattern, 0.0005L},
    {kBasePricePattern, 0.005L},
    {kFigurePattern, 0.005L},
};

[[noreturn]] void Fail(const char* what, double x, std::string_view pattern,
                       const std::string& text) {
    std::fprintf(stderr, "money round trip broken (%s): x=%.17g (%a) pattern=%.*s text=%s\n", what,
                 x, x, static_cast<int>(pattern.size()), pattern.data(), text.c_str());
    std::abort();
}

long double Spacing(double x) {
    const double magnitude = std::fabs(x);
    return static_cast<long double>(std::nextafter(magnitude, std::numeric_limits<double>::max())) -
           magnitude;
}

void CheckRoundTrip(double x, const Case& pattern, const NumberLocale& locale) {
    const std::string text = FormatMoney(x, pattern.pattern, locale);
    // A thrown ConversionError escapes and is reported as a crash: it is a failure too.
    const double back = ParseMoney(text, locale);
    const long double error = std::fabs(static_cast<long double>(back) - x);
    const long double bound =
        pattern.halfUnit + std::fabs(static_cast<long double>(x)) * 1e-17L + Spacing(x);
    if (!(error <= bound)) Fail("beyond half a unit", x, pattern.pattern, text);
    if ((text.front() == '-') != (back < 0)) Fail("sign", x, pattern.pattern, text);
    if (back == 0 && std::signbit(back)) Fail("signed zero", x, pattern.pattern, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < sizeof(double)) return 0;
    double x = 0;
    std::memcpy(&x, data, sizeof x);
    if (!std::isfinite(x)) return 0;
    const NumberLocale locale{std::string(kSeparators[size > sizeof x ? data[sizeof x] % 3 : 0])};
    for (const Case& pattern : kPatterns) CheckRoundTrip(x, pattern, locale);
    return 0;
}
