/*
 * Turns text into numbers without consulting the process's C locale. Both readers check the
 * characters themselves and leave only the arithmetic to std::from_chars, so forms it would accept
 * on its own, such as "inf", never reach it. Integers are parsed as an unsigned magnitude and then
 * fitted to 32 bits. Reals are first rewritten with "." as separator, and the digit counts kept on
 * the way later tell overflow from underflow.
 */
#include "platform/NumberText.h"

#include <charconv>
#include <limits>
#include <string>
#include <system_error>

#include "platform/AsciiText.h"

namespace quiremont {
namespace {

bool IsHexDigit(char c) {
    return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Reads the digits of an exponent, saturating far beyond any double's range.
long SaturatedExponent(std::string_view digits) {
    long value = 0;
    // Growth stops once value passes 100000000, so the result is at most 1000000009, which fits
    // even a 32-bit long and leaves room for the digit counts added later.
    for (char c : digits) value = value > 100000000 ? value : value * 10 + (c - '0');
    return value;
}

}  // namespace

std::optional<std::int32_t> TextToInteger(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // A bare "0x" keeps its prefix, so the "x" is then refused as a decimal digit.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    // This also refuses a second sign, as in "+-5".
    for (char c : text) {
        if (base == 16 ? !IsHexDigit(c) : !IsAsciiDigit(c)) return std::nullopt;
    }
    // Parse the magnitude wide, then check that the signed result fits.
    std::uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // The negative side reaches one further: "-2147483648" passes with magnitude 2147483648, while
    // the same digits without the sign are refused. Negating in 64 bits keeps that case from
    // overflowing.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    if (magnitude > limit) return std::nullopt;
    return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(magnitude))
                    : static_cast<std::int32_t>(magnitude);
}

std::optional<double> TextToReal(std::string_view text, const NumberLocale& locale) {
    text = TrimBlanks(text);
    std::string canonical;  // the same number in from_chars' own form
    canonical.reserve(text.size() + 1);
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        // A plus sign is dropped because from_chars accepts only a minus.
        if (text[at] == '-') canonical += '-';
        ++at;
    }
    std::size_t integerDigits = 0, fractionDigits = 0;
    std::size_t leadingZeros = 0;  // zeros before the first significant digit
    bool significant = false;
    auto takeDigits = [&](std::size_t& count) {
        while (at < text.size() && IsAsciiDigit(text[at])) {
            if (!significant && text[at] == '0') ++leadingZeros;
            if (text[at] != '0') significant = true;
            canonical += text[at++];
            ++count;
        }
    };
    takeDigits(integerDigits);
    const std::string_view separator = locale.decimalSeparator;
    // With "," as separator "3,5" becomes "3.5". A second separator stays unread and fails the
    // end-of-text check below.
    if (!separator.empty() && text.substr(at, separator.size()) == separator) {
        at += separator.size();
        canonical += '.';
        takeDigits(fractionDigits);
    }
    if (integerDigits + fractionDigits == 0) return std::nullopt;
    long exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        canonical += 'e';
        ++at;
        bool negativeExponent = false;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            negativeExponent = text[at] == '-';
            canonical += text[at++];
        }
        const std::size_t digitsStart = at;
        while (at < text.size() && IsAsciiDigit(text[at])) canonical += text[at++];
        // An "e" without digits after it, as in "1e" or "1e+", refuses the whole text.
        if (at == digitsStart) return std::nullopt;
        exponent = SaturatedExponent(text.substr(digitsStart, at - digitsStart));
        if (negativeExponent) exponent = -exponent;
    }
    if (at != text.size()) return std::nullopt;

    double value = 0;
    const auto [end, error] =
        std::from_chars(canonical.data(), canonical.data() + canonical.size(), value);
    if (end != canonical.data() + canonical.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // Tell overflow (refused) from underflow (a zero) by the decimal magnitude.
        const long magnitude = integerDigits > leadingZeros
                                   ? static_cast<long>(integerDigits - leadingZeros) - 1 + exponent
                                   : exponent - static_cast<long>(leadingZeros - integerDigits) - 1;
        // The magnitude is the power of ten of the first significant digit. "1e400" gives 0 + 400
        // = 400 and is refused; "0.01e-400" has one integer digit and two leading zeros, giving
        // -400 - 1 - 1 = -402, and becomes zero.
        if (magnitude >= 0) return std::nullopt;
        return canonical.front() == '-' ? -0.0 : 0.0;
    }
    if (error != std::errc()) return std::nullopt;
    if (value == std::numeric_limits<double>::infinity() ||
        value == -std::numeric_limits<double>::infinity())
        return std::nullopt;
    return value;
}

}  // namespace quiremont
