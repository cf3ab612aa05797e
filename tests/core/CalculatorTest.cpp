/*
 * Drives a Calculator against a fake view and compares the texts it writes and the state it leaves
 * with worked figures. A test sets page count, fees flag and price text on the view or a price in
 * the state, calls a command, then reads both back. Calculator, view and test work on the same
 * state object, so a price or index assigned between two calls counts in the next one. The typed
 * price text and the stored price are separate: the text reaches the state only when it is
 * applied.
 */
#include "core/Calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/Errors.h"

namespace quiremont {
namespace {

// Records every write, in order, and answers reads from settable fields.
class RecordingView : public CalculatorView {
public:
    std::int32_t pageCount = 100;
    bool includeFees = true;
    std::string priceText = "$5.99";
    // Keeps repeats and order, while the private map keeps just the latest text of a field;
    // clearing this list therefore leaves Shown unchanged.
    std::vector<std::pair<Field, std::string>> writes;
    std::vector<std::string> warnings;

    std::int32_t PageCount() const override { return pageCount; }
    bool IncludeFees() const override { return includeFees; }
    std::string PriceText() const override { return priceText; }
    void SetFieldText(Field field, std::string_view text) override {
        writes.emplace_back(field, std::string(text));
        shown[field] = std::string(text);
        // Works like an edit box: writing the price field replaces what was typed there, so a test
        // must set priceText again after a recalculation.
        if (field == Field::BookPrice) priceText = std::string(text);
    }
    void Warn(std::string_view text) override { warnings.emplace_back(text); }

    std::string Shown(Field field) const {
        const auto found = shown.find(field);
        // The marker tells a field that was never written from one written as empty text.
        return found == shown.end() ? "<never written>" : found->second;
    }
    std::vector<Field> WrittenFields() const {
        std::vector<Field> fields;
        for (const auto& write : writes) fields.push_back(write.first);
        return fields;
    }

private:
    std::map<Field, std::string> shown;
};

TBook Format(std::string quality, double basePrice, double pricePerPage) {
    TBook book;
    book.Quality = std::move(quality);
    book.Style = "Paperback";
    book.Color = "Black & White";
    book.PaperColor = "Cream";
    book.PaperWeight = "50#";
    book.PaperSize = "6 x 9";
    book.BasePrice = basePrice;
    book.PricePerPage = pricePerPage;
    return book;
}

// The count must match the table's size, and the index must be set because a default state holds
// -1, which means no format is selected.
CalculatorState ThreeFormats() {
    CalculatorState state;
    state.Prices.AmazonCount = state.Prices.BandNCount = 0;
    state.Prices.LuluCount = 3;
    state.Prices.LuluBooks = BookTable(3, {{0, Format("Standard", 3.25, 0.012)},
                                           {1, Format("Premium", 4.5, 0.02)},
                                           {2, Format("Hardcover", 9.0, 0.025)}});
    state.LuluIndex = 0;
    return state;
}

class CalculatorTest : public testing::Test {
protected:
    CalculatorState state = ThreeFormats();
    RecordingView view;
    // Members are built in declaration order, so state and view must stay above the calculator
    // that is constructed from them.
    Calculator calculator{state, view, NumberLocale{}};
};

TEST_F(CalculatorTest, ShowBookWritesEveryFieldInOrder) {
    calculator.ShowBook();
    // Comparing the whole list also catches a field that is written twice or left out.
    const std::vector<Field> order = {
        Field::Index,           Field::Quality,          Field::Style,
        Field::Color,           Field::PaperColor,       Field::PaperWeight,
        Field::PaperSize,       Field::FormatBasePrice,  Field::PricePerPage,
        Field::FigureBasePrice, Field::DistributionFees, Field::LuluShare,
        Field::YourMake,        Field::BookPrice};
    EXPECT_EQ(view.WrittenFields(), order);
    EXPECT_EQ(view.Shown(Field::Index), "0");
    EXPECT_EQ(view.Shown(Field::Quality), "Standard");
    EXPECT_EQ(view.Shown(Field::PaperSize), "6 x 9");
    EXPECT_EQ(view.Shown(Field::FormatBasePrice), "$3.25");
    EXPECT_EQ(view.Shown(Field::PricePerPage), "$0.012");
    // The calculated figures have at least two digits before the separator, unlike the format's
    // own prices above, which show 3.25 and 0.012 as they are.
    EXPECT_EQ(view.Shown(Field::FigureBasePrice), "$03.25");
    EXPECT_EQ(view.Shown(Field::DistributionFees), "$03.00");
    // At 5.99 with fees of 2.995 and a base of 3.25, -0.255 is left; a fifth is -0.051 and four
    // fifths are -0.204. A loss is shared as a gain would be, with the minus before the dollar
    // sign.
    EXPECT_EQ(view.Shown(Field::LuluShare), "-$00.05");
    EXPECT_EQ(view.Shown(Field::YourMake), "-$00.20");
    EXPECT_EQ(view.Shown(Field::BookPrice), "$05.99");
}

TEST_F(CalculatorTest, RecalculateReadsPagesAndFeesFromTheView) {
    view.pageCount = 250;
    state.BookPrice = 14.99;
    calculator.Recalculate();
    // 3.25 plus 150 times 0.012 is 5.05: the first 100 pages add nothing, which is why 100 pages
    // cost just the base price.
    EXPECT_EQ(view.Shown(Field::FigureBasePrice), "$05.05");
    // 14.99 - 5.05 - 7.495 leaves 2.445, and four fifths of that is 1.956.
    EXPECT_EQ(view.Shown(Field::YourMake), "$01.96");
    view.includeFees = false;  // clearing the fees box
    calculator.Recalculate();
    EXPECT_EQ(view.Shown(Field::DistributionFees), "$00.00");
    // Without fees 9.94 is left, split into 1.988 and 7.952.
    EXPECT_EQ(view.Shown(Field::LuluShare), "$01.99");
    EXPECT_EQ(view.Shown(Field::YourMake), "$07.95");
}

TEST_F(CalculatorTest, NextAndPreviousStopAtTheEnds) {
    // The repeated rows at 2 and at 0 press against each end, where the index must stay put
    // instead of wrapping round.
    const struct {
        void (Calculator::*command)();
        std::int32_t index;
    } steps[] = {
        {&Calculator::NextBook, 1},     {&Calculator::NextBook, 2},
        {&Calculator::NextBook, 2},     {&Calculator::PreviousBook, 1},
        {&Calculator::PreviousBook, 0}, {&Calculator::PreviousBook, 0},
        {&Calculator::PreviousBook, 0},
    };
    for (const auto& step : steps) {
        (calculator.*step.command)();
        EXPECT_EQ(state.LuluIndex, step.index);
        EXPECT_EQ(view.Shown(Field::Index), std::to_string(step.index));
    }
    EXPECT_EQ(view.Shown(Field::Quality), "Standard");
}

TEST_F(CalculatorTest, PriceStepsMoveByACentAndStopAtZero) {
    calculator.StepPriceUp();
    EXPECT_EQ(view.Shown(Field::BookPrice), "$06.00");
    // A full cent down would give -0.005, so the step has to stop at zero.
    state.BookPrice = 0.005;
    calculator.StepPriceDown();
    EXPECT_EQ(state.BookPrice, 0.0);
    // Negative zero compares equal to 0.0, so the check above cannot see a wrong sign.
    EXPECT_FALSE(std::signbit(state.BookPrice));
    EXPECT_EQ(view.Shown(Field::BookPrice), "$00.00");
    calculator.StepPriceDown();
    EXPECT_EQ(state.BookPrice, 0.0);
    // NaN fails every ordered comparison, so a plain test for a price below zero would let it
    // through.
    state.BookPrice = std::numeric_limits<double>::quiet_NaN();
    calculator.StepPriceDown();
    EXPECT_EQ(state.BookPrice, 0.0);
}

TEST_F(CalculatorTest, PriceStepIsTheExtendedCentStoredAsADouble) {
    state.BookPrice = 5.99;
    calculator.StepPriceUp();
    // The sum is formed in long double and rounded once, when it is stored. The step back starts
    // from that rounded double, hence the nested casts in the next expectation.
    EXPECT_EQ(state.BookPrice, static_cast<double>(5.99 + 0.01L));
    calculator.StepPriceDown();
    EXPECT_EQ(state.BookPrice, static_cast<double>(static_cast<double>(5.99 + 0.01L) - 0.01L));

    // Prices where a step of the double nearest 0.01 lands one bit away.
    state.BookPrice = 0.003;
    calculator.StepPriceUp();
    EXPECT_EQ(state.BookPrice, 0x1.a9fbe76c8b439p-7);  // not ...43ap-7
    state.BookPrice = 0.011;
    calculator.StepPriceDown();
    EXPECT_EQ(state.BookPrice, 0x1.0624dd2f1a9f9p-10);  // not ...9f8p-10
}

TEST_F(CalculatorTest, TypedPriceIsReplacedByARecalculationUntilApplied) {
    view.priceText = "7.5";
    calculator.Recalculate();  // e.g. the page count changed
    // The recalculation uses the stored 5.99 and writes it over the typed 7.5.
    EXPECT_EQ(view.Shown(Field::BookPrice), "$05.99");
    view.priceText = "7.5";
    // Enter both passes the filter and applies the text, so the fees become half of 7.5.
    EXPECT_EQ(calculator.AcceptPriceKey("\r"), Calculator::KeyVerdict::Keep);
    EXPECT_EQ(state.BookPrice, 7.5);
    EXPECT_EQ(view.Shown(Field::BookPrice), "$07.50");
    EXPECT_EQ(view.Shown(Field::DistributionFees), "$03.75");
}

TEST_F(CalculatorTest, ABadPriceTextChangesNothing) {
    for (const char* text : {"", "abc", "1.2.3"}) {
        view.writes.clear();
        view.priceText = text;
        // Parsing must fail before the price is stored or a field is written, leaving the old
        // figures on screen.
        EXPECT_THROW(calculator.ApplyPriceText(), ConversionError) << text;
        EXPECT_EQ(state.BookPrice, 5.99);
        EXPECT_TRUE(view.writes.empty());
    }
    view.priceText = "";
    try {
        calculator.AcceptPriceKey("\r");  // Enter on an empty field
        // Without this, a call that throws nothing would pass unnoticed.
        FAIL();
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'' is not a valid floating point value");
    }
}

TEST_F(CalculatorTest, KeyFilterKeepsDigitsSeparatorBackspaceAndEnter) {
    view.priceText = "5.99";
    for (const char* key : {"0", "5", "9", ".", "\b", "\r"})
        EXPECT_EQ(calculator.AcceptPriceKey(key), Calculator::KeyVerdict::Keep) << key;
    EXPECT_TRUE(view.warnings.empty());
    // A key arrives as UTF-8 text, so the two bytes of the last entry are one key press and give
    // one warning. Line feed is dropped although carriage return is kept.
    for (const char* key : {"$", "-", ",", "a", " ", "\t", "\x1b", "\n", "\xC3\xA9"}) {
        view.warnings.clear();
        EXPECT_EQ(calculator.AcceptPriceKey(key), Calculator::KeyVerdict::Drop) << key;
        EXPECT_EQ(view.warnings,
                  std::vector<std::string>{std::string("Invalid key press: ") + key});
    }
    EXPECT_EQ(state.BookPrice, 5.99);
}

TEST(CalculatorUnderAComma, TheSeparatorThatPassesIsTheLocales) {
    CalculatorState state = ThreeFormats();
    RecordingView view;
    Calculator calculator(state, view, NumberLocale{","});
    EXPECT_EQ(calculator.AcceptPriceKey(","), Calculator::KeyVerdict::Keep);
    EXPECT_EQ(calculator.AcceptPriceKey("."), Calculator::KeyVerdict::Drop);
    view.priceText = "7,5";
    calculator.AcceptPriceKey("\r");
    // The locale's separator is used both to read the typed text and to write the price back.
    EXPECT_EQ(view.Shown(Field::BookPrice), "$07,50");
}

TEST(CalculatorWithoutFormats, ShowsNothingAndNeverCrashes) {
    CalculatorState state;  // an empty price list, as after a failed load
    RecordingView view;
    Calculator calculator(state, view, NumberLocale{});
    calculator.ShowBook();
    calculator.Recalculate();
    calculator.NextBook();
    calculator.PreviousBook();
    calculator.ApplyPriceText();
    EXPECT_EQ(state.LuluIndex, -1);
    EXPECT_TRUE(view.writes.empty());
    calculator.StepPriceUp();
    // Stepping still changes the stored price when no format is selected; only the writes to the
    // view are held back.
    EXPECT_EQ(state.BookPrice, static_cast<double>(static_cast<double>(5.99) + 0.01L));
    EXPECT_TRUE(view.writes.empty());
}

}  // namespace
}  // namespace quiremont
