// Arbitrary text for ParseMoney. The first byte picks the decimal separator (".", ","
// or the two-byte U+066B), the rest is the text as typed.
//
// ParseMoney must return a finite number or throw ConversionError quoting the text
// without its "$" signs. And the separator must be nothing but a token: the same text
// with the separator swapped for another one (where that one does not occur already)
// must read the same under that other separator, to the bit, or fail the same way.
// "$" signs are dropped before the number is read, wherever they stand.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "core/Errors.h"
#include "core/MoneyText.h"

namespace {

using namespace quiremont;

constexpr std::string_view kSeparators[] = {".", ",", "\u066B"};

void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "ParseMoney invariant broken: %s\n", what);
    std::abort();
}

std::string WithoutDollars(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != '$') out += c;
    }
    return out;
}

// The value, or nullopt for a conversion error (whose message is checked here).
std::optional<double> Parse(std::string_view text, std::string_view separator) {
    try {
        const double value = ParseMoney(text, NumberLocale{std::string(separator)});
        Require(std::isfinite(value), "result is finite");
        return value;
    } catch (const ConversionError& error) {
        const std::string expected =
            "'" + WithoutDollars(text) + "' is not a valid floating point value";
        // what() is a C string: a NUL typed into the text ends the message there.
        Require(std::string_view(error.what()) == std::string_view(expected.c_str()),
                "conversion error quotes the text without \"$\"");
        return std::nullopt;
    }
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        if (text.substr(at, from.size()) == from) {
            out += to;
            at += from.size();
        } else {
            out += text[at++];
        }
    }
    return out;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view separator = kSeparators[data[0] % 3];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::optional<double> value = Parse(text, separator);
    // The "$" signs go first, so a separator may form only once they are gone.
    const std::string plain = WithoutDollars(text);
    for (const std::string_view other : kSeparators) {
        if (other == separator || plain.find(other) != std::string::npos) continue;
        const std::optional<double> swapped = Parse(ReplaceAll(plain, separator, other), other);
        Require(value.has_value() == swapped.has_value(), "separator swap changes acceptance");
        if (value) Require(SameBits(*value, *swapped), "separator swap changes the value");
    }
    return 0;
}
