/*
 * Pins down which texts TextToInteger and TextToReal accept and what they make of them. Each table
 * pairs a text with its value, or with nullopt where the text must be refused. Integers are tried
 * in decimal and hex up to the edges of 32 bits, reals under a point, a comma and a separator of
 * two bytes.
 */
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace quiremont {
namespace {

struct IntegerCase {
    const char* text;
    std::optional<std::int32_t> value;
};

TEST(TextToInteger, AcceptsDecimalAndHexWithinThirtyTwoBits) {
    // The limit goes by value, not by bit pattern: 0xFFFFFFFF is 4294967295, above 2147483647, so
    // it is refused and not read as -1. The negative side reaches one further, to -2147483648.
    const IntegerCase cases[] = {
        {"0", 0},
        {"3", 3},
        {"+3", 3},
        {"-1", -1},
        {"0x10", 16},
        {"0X1f", 31},
        {"-0x10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"0x7FFFFFFF", 2147483647},
        {"007", 7},
        {"2147483648", std::nullopt},  // would wrap to a negative count
        {"99999999999", std::nullopt},
        {"0xFFFFFFFF", std::nullopt},
        {"0x100000000", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"0x", std::nullopt},
        {"abc", std::nullopt},
        {"3.0", std::nullopt},
        {" 3", std::nullopt},
        {"3 ", std::nullopt},
        {"1e3", std::nullopt},
        {"0x1g", std::nullopt},
        {"$10", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(TextToInteger(c.text), c.value) << '"' << c.text << '"';
}

struct RealCase {
    const char* text;
    std::optional<double> value;
};

void ExpectReals(const NumberLocale& locale, std::initializer_list<RealCase> cases) {
    for (const auto& c : cases) {
        const auto value = TextToReal(c.text, locale);
        // A mismatch here returns from the helper, so the later cases of that list are not tried;
        // the dereferences below need both values present.
        ASSERT_EQ(value.has_value(), c.value.has_value()) << '"' << c.text << '"';
        if (value) {
            // Compared without a tolerance: the result must be the same double the compiler makes
            // of the literal.
            EXPECT_EQ(*value, *c.value) << '"' << c.text << '"';
        }
    }
}

TEST(TextToReal, ReadsTheLocaleGrammarWithAPoint) {
    ExpectReals(NumberLocale{"."},
                {
                    {"3.25", 3.25},
                    {"-0.012", -0.012},
                    {"+7", 7.0},
                    {"5.", 5.0},
                    {".5", 0.5},
                    {"  5.99\t", 5.99},
                    {"1e3", 1000.0},
                    {"1.5E-2", 0.015},
                    {"2e+2", 200.0},
                    {"1e-400", 0.0},  // too small for a double: zero, not an error
                    {"", std::nullopt},
                    {" ", std::nullopt},
                    {".", std::nullopt},
                    {"-", std::nullopt},
                    {"abc", std::nullopt},
                    {"1.2.3", std::nullopt},
                    {"3,25", std::nullopt},
                    {"1,000.5", std::nullopt},
                    {"5.99 ; note", std::nullopt},
                    {"1e", std::nullopt},
                    {"e5", std::nullopt},
                    {"inf", std::nullopt},
                    {"-INF", std::nullopt},
                    {"nan", std::nullopt},
                    {"infinity", std::nullopt},
                    {"0x1p3", std::nullopt},
                    {"1e400", std::nullopt},
                    {"-1e309", std::nullopt},
                    {"1e99999999999999999999", std::nullopt},
                    // Beyond a 64-bit exponent: refused, not wrapped round to a tiny one.
                    {"1e10000000000000000000", std::nullopt},
                    {"-1e10000000000000000000", std::nullopt},
                    {"1e-10000000000000000000", 0.0},
                    {"5 .99", std::nullopt},
                });
}

TEST(TextToReal, ReadsTheLocaleGrammarWithAComma) {
    ExpectReals(NumberLocale{","}, {
                                       {"3,25", 3.25},
                                       {"5,", 5.0},
                                       {",5", 0.5},
                                       {"3.25", std::nullopt},
                                       {"1,2,3", std::nullopt},
                                   });
}

TEST(TextToReal, AcceptsAMultiByteSeparator) {
    // The separator is the two bytes D9 AB. The literal is split before "25" because a hex escape
    // would swallow the digits after it. A text ending in D9 alone holds half a separator and is
    // refused.
    ExpectReals(NumberLocale{"\xD9\xAB"}, {
                                              // U+066B ARABIC DECIMAL SEPARATOR
                                              {"3\xD9\xAB"
                                               "25",
                                               3.25},
                                              {"3.25", std::nullopt},
                                              {"3\xD9", std::nullopt},
                                          });
}

TEST(TextToReal, KeepsTheSignOfATinyNegative) {
    const auto value = TextToReal("-1e-400", NumberLocale{});
    ASSERT_TRUE(value);
    // An equality check could not see this, since -0.0 == 0.0 is true; the sign bit tells them
    // apart.
    EXPECT_TRUE(std::signbit(*value));
}

}  // namespace
}  // namespace quiremont
