/*
 * Checks how FormatMoney turns doubles into price texts and how ParseMoney reads such texts back,
 * with the decimal separator supplied by a NumberLocale. One table of values runs under several
 * separators, its expected texts adapted by WithSeparator. Separate tests cover rounding near a
 * half, values that are not finite and the largest double. The parsing tests fix both the accepted
 * forms and the exact error messages, and the last one joins the two directions under a comma.
 */
#include "core/MoneyText.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/Errors.h"

namespace quiremont {
namespace {

struct FormatCase {
    double value;
    const char* pattern;
    const char* text;  // as written with "."
};

// The zeros of the pattern set the least number of digits before the point and the exact number
// after it: 5.99 gives "$05.99", yet 1234.5 keeps all four digits. The sign goes before the "$"
// and is dropped when nothing but zeros is left, as with -0.004.
const FormatCase kFormatCases[] = {
    {5.99, "$00.00", "$05.99"},
    {12.5, "$00.00", "$12.50"},
    {123.456, "$00.00", "$123.46"},
    {1234.5, "$00.00", "$1234.50"},
    {-1.234, "$00.00", "-$01.23"},
    {-0.004, "$00.00", "$00.00"},
    {-0.005, "$00.00", "-$00.01"},
    {0.125, "$00.00", "$00.13"},
    {14.99 / 2, "$00.00", "$07.50"},  // the double nearest 14.99 lies above it
    {19.99 / 2, "$00.00", "$09.99"},  // ... and the one nearest 19.99 below it
    {0.21 / 2, "$00.00", "$00.10"},   // 0.104999999999999996: 17 digits would round it up
    {3, "$0.00", "$3.00"},
    {0.012, "$0.000", "$0.012"},
    {0.0125, "$0.000", "$0.013"},
    {0.02, "$0.000", "$0.020"},
    // Beyond the table: zero of either sign, carries, huge and tiny values.
    {0.0, "$00.00", "$00.00"},
    {-0.0, "$00.00", "$00.00"},
    {9.999, "$00.00", "$10.00"},
    {99.995, "$00.00", "$100.00"},  // stored as 99.99500000000000454...: a carry
    {9.995, "$00.00", "$09.99"},    // stored as 9.99499999999999921...
    {0.005, "$00.00", "$00.01"},
    {0.0049999, "$00.00", "$00.00"},
    {1e-300, "$00.00", "$00.00"},
    {-1e-300, "$00.00", "$00.00"},
    {1e20, "$00.00", "$100000000000000000000.00"},
    {2147483647.0, "$0.00", "$2147483647.00"},
    // The 18 digits decide: 1000.00499999999999545... is 1000.00500000000000 in them, and
    // 100000000000000.125 needs all 18, the half included.
    {1000.005, "$00.00", "$1000.01"},
    {100000000000000.125, "$00.00", "$100000000000000.13"},
};

// The separator is a string and not a char because one of those tested takes two bytes.
std::string WithSeparator(std::string text, const std::string& separator) {
    const auto point = text.find('.');
    if (point != std::string::npos) text.replace(point, 1, separator);
    return text;
}

// The parameter is the decimal separator, and the whole table runs once for each.
class FormatMoneyTable : public testing::TestWithParam<std::string> {};

TEST_P(FormatMoneyTable, WritesEachRowExactly) {
    const NumberLocale locale{GetParam()};
    for (const auto& c : kFormatCases) {
        EXPECT_EQ(FormatMoney(c.value, c.pattern, locale), WithSeparator(c.text, GetParam()))
            << c.value << " with " << c.pattern;
    }
}

INSTANTIATE_TEST_SUITE_P(Separators, FormatMoneyTable, testing::Values(".", ",", "\xD9\xAB"),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the separators cannot name themselves. The names must
                             // also differ: a fourth separator would need a branch of its own, or
                             // it would be a second "multibyte".
                             return info.index == 0   ? std::string("point")
                                    : info.index == 1 ? std::string("comma")
                                                      : std::string("multibyte");
                         });

TEST(FormatMoney, RoundsOnTheEighteenDigitForm) {
    // Each is stored just below its written half (0.28499999999999997558...), and
    // 18 digits keep that: no rounding up on a half that is not there.
    const NumberLocale locale;
    EXPECT_EQ(FormatMoney(0.285, "$00.00", locale), "$00.28");
    // Stored as 1.00499999999999989..., which keeps 17 of its 18 digits after the point and so
    // stays below the half. The table's 1000.005 has only 14 there and rounds up.
    EXPECT_EQ(FormatMoney(1.005, "$00.00", locale), "$01.00");
    EXPECT_EQ(FormatMoney(2.675, "$00.00", locale), "$02.67");
}

TEST(FormatMoney, WritesNonFiniteValuesPlainly) {
    const NumberLocale locale;
    const double inf = std::numeric_limits<double>::infinity();
    // The pattern is left aside here: no "$", no padding and no decimals.
    EXPECT_EQ(FormatMoney(inf, "$00.00", locale), "INF");
    EXPECT_EQ(FormatMoney(-inf, "$00.00", locale), "-INF");
    EXPECT_EQ(FormatMoney(std::numeric_limits<double>::quiet_NaN(), "$00.00", locale), "NAN");
}

TEST(FormatMoney, WritesTheLargestDoubleInFull) {
    const std::string text =
        FormatMoney(std::numeric_limits<double>::max(), "$00.00", NumberLocale{});
    EXPECT_EQ(text.substr(0, 8), "$1797693");
    // One "$", the 309 digits before the point that a value near 1.8e308 has, and ".00". An
    // exponent or a text cut short would change the length.
    EXPECT_EQ(text.size(), 1 + 309 + 3u);
    EXPECT_EQ(text.substr(text.size() - 3), ".00");
}

struct ParseCase {
    const char* text;
    double value;
};

TEST(ParseMoney, ReadsPriceTexts) {
    const ParseCase cases[] = {
        {"$05.99", 5.99},  {"5.99", 5.99}, {"$$5.99", 5.99}, {"5.99$", 5.99}, {" $7.5 ", 7.5},
        {"$-1.25", -1.25}, {"5.", 5.0},    {".5", 0.5},      {"1e2", 100.0},  {"0", 0.0},
    };
    // Compared without a tolerance: parsing must give the very double that the compiler makes of
    // the same literal.
    for (const auto& c : cases) EXPECT_EQ(ParseMoney(c.text, NumberLocale{}), c.value) << c.text;
}

TEST(ParseMoney, RefusesWhatIsNotANumber) {
    // The message quotes the text after each "$" is taken out but with its blanks kept, so "$ 5.99
    // x" is reported as ' 5.99 x'. Words and hexadecimal forms that strtod would accept are
    // refused, and 1e400 is an error rather than infinity.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "'' is not a valid floating point value"},
        {"$", "'' is not a valid floating point value"},
        {"1.2.3", "'1.2.3' is not a valid floating point value"},
        {"$1.2.3", "'1.2.3' is not a valid floating point value"},
        {"abc", "'abc' is not a valid floating point value"},
        {"inf", "'inf' is not a valid floating point value"},
        {"nan", "'nan' is not a valid floating point value"},
        {"0x1p3", "'0x1p3' is not a valid floating point value"},
        {"1e400", "'1e400' is not a valid floating point value"},
        {"5,99", "'5,99' is not a valid floating point value"},
        {"$ 5.99 x", "' 5.99 x' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        try {
            ParseMoney(c.text, NumberLocale{});
            // Reached only when nothing was thrown. It notes the failure without leaving the test,
            // so the remaining rows still run.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const ConversionError& error) {
            // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(ParseMoney, ReadsBackWhatFormatMoneyWroteUnderAComma) {
    const NumberLocale comma{","};
    const std::string text = FormatMoney(5.99, "$00.00", comma);
    EXPECT_EQ(text, "$05,99");
    EXPECT_EQ(ParseMoney(text, comma), 5.99);
    // The comma replaces the point and is not accepted beside it.
    EXPECT_THROW(ParseMoney("5.99", comma), ConversionError);
}

}  // namespace
}  // namespace quiremont
