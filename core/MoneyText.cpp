#include "core/MoneyText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "core/Errors.h"
#include "platform/NumberText.h"

namespace quiremont {
namespace {

constexpr int kSignificantDigits = 18;

struct Pattern {
    std::string_view prefix;  // copied as it stands
    int integerDigits = 0;    // at least
    int decimals = 0;         // exactly
};

Pattern ParsePattern(std::string_view pattern) {
    Pattern parsed;
    const auto firstZero = pattern.find('0');
    parsed.prefix = pattern.substr(0, firstZero);
    if (firstZero == std::string_view::npos) return parsed;
    const std::string_view digits = pattern.substr(firstZero);
    const auto point = digits.find('.');
    parsed.integerDigits = static_cast<int>(digits.substr(0, point).size());
    if (point != std::string_view::npos)
        parsed.decimals = static_cast<int>(digits.size() - point - 1);
    return parsed;
}

// The value's first kSignificantDigits decimal digits, and the power of ten of the
// first one: value ~ d0.d1d2... * 10^exponent.
struct Decimal {
    std::array<char, kSignificantDigits> digits{};
    int exponent = 0;
};

// The value is a double, so its extended form is the same number and the double's own
// exact, correctly rounded (ties to even) conversion gives the same digits, much faster.
Decimal ToDecimal(double magnitude) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::scientific, kSignificantDigits - 1);
    // "d.dddde[+-]x": gather the digits and the exponent.
    Decimal decimal;
    std::size_t count = 0;
    const char* at = buffer;
    for (; at != result.ptr && *at != 'e'; ++at) {
        if (*at >= '0' && *at <= '9' && count < decimal.digits.size())
            decimal.digits[count++] = *at;
    }
    if (at != result.ptr) {
        const char* exponent = at + 1;
        if (*exponent == '+') ++exponent;  // from_chars takes no plus sign
        std::from_chars(exponent, result.ptr, decimal.exponent);
    }
    return decimal;
}

// Adds one unit in the last place of a string of decimal digits.
void Increment(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// The digits of |value| scaled by 10^decimals, rounded half away from zero on the
// 18-digit decimal form.
std::string ScaledDigits(double magnitude, int decimals) {
    if (magnitude == 0) return "0";
    const Decimal decimal = ToDecimal(magnitude);
    // Digit k of decimal.digits stands for 10^(exponent-k); keep those down to 10^-decimals.
    const int kept = decimal.exponent + decimals + 1;
    if (kept < 0) return "0";
    std::string digits(decimal.digits.data(),
                       static_cast<std::size_t>(std::min(kept, kSignificantDigits)));
    if (kept > kSignificantDigits)
        digits.append(static_cast<std::size_t>(kept - kSignificantDigits), '0');
    const char firstDropped =
        kept < kSignificantDigits ? decimal.digits[static_cast<std::size_t>(kept)] : '0';
    if (digits.empty()) digits.push_back('0');
    if (firstDropped >= '5') Increment(digits);
    return digits;
}

std::string NonFinite(double value) {
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

}  // namespace

std::string FormatMoney(double value, std::string_view patternText, const NumberLocale& locale) {
    if (!std::isfinite(value)) return NonFinite(value);
    const Pattern pattern = ParsePattern(patternText);
    std::string digits = ScaledDigits(std::fabs(value), pattern.decimals);

    const bool isZero = digits.find_first_not_of('0') == std::string::npos;
    const std::size_t minimumLength =
        static_cast<std::size_t>(pattern.integerDigits + pattern.decimals);
    if (digits.size() < minimumLength) digits.insert(0, minimumLength - digits.size(), '0');
    const std::size_t integerLength = digits.size() - static_cast<std::size_t>(pattern.decimals);

    std::string text;
    if (value < 0 && !isZero) text += '-';
    text += pattern.prefix;
    text.append(digits, 0, integerLength);
    if (pattern.decimals > 0) {
        text += locale.decimalSeparator;
        text.append(digits, integerLength);
    }
    return text;
}

double ParseMoney(std::string_view text, const NumberLocale& locale) {
    std::string withoutDollars;
    withoutDollars.reserve(text.size());
    for (char c : text) {
        if (c != '$') withoutDollars += c;
    }
    const auto value = TextToReal(withoutDollars, locale);
    if (!value) throw ConversionError(withoutDollars);
    return *value;
}

}  // namespace quiremont
