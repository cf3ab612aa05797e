/*
 * Turns the window's commands into changes of the shared CalculatorState and writes the results
 * back through the view. A change of format goes through ShowBook, which fills the format's own
 * fields and ends in Recalculate; a change of price goes straight to Recalculate, which rereads
 * the page count and the fees box and writes the figures. Both take the format and the price from
 * the state, so a command stores its change before it calls them.
 */
#include "core/Calculator.h"

#include <algorithm>
#include <string>

#include "core/MoneyText.h"
#include "core/Royalty.h"

namespace quiremont {
namespace {

// The step of the price arrows, in extended precision; each sum is stored as a double,
// so repeated steps drift in digits the display never shows.
constexpr long double kPriceStep = 0.01L;

constexpr std::string_view kBackspace = "\b";
constexpr std::string_view kEnter = "\r";

// Takes ASCII digits only: a digit of another script has more than one byte in UTF-8 and fails the
// size test.
bool IsDigit(std::string_view character) {
    return character.size() == 1 && character[0] >= '0' && character[0] <= '9';
}

}  // namespace

Calculator::Calculator(CalculatorState& state, CalculatorView& view, NumberLocale locale)
    : state_(state), view_(view), locale_(std::move(locale)) {}

// Needs a current format: callers return early on a LuluIndex of -1, which is no index into the
// table.
const TBook& Calculator::CurrentBook() const { return state_.Prices.LuluBooks[state_.LuluIndex]; }

void Calculator::ShowBook() {
    if (state_.LuluIndex == -1) return;
    const TBook& book = CurrentBook();
    view_.SetFieldText(Field::Index, std::to_string(state_.LuluIndex));
    view_.SetFieldText(Field::Quality, book.Quality);
    view_.SetFieldText(Field::Style, book.Style);
    view_.SetFieldText(Field::Color, book.Color);
    view_.SetFieldText(Field::PaperColor, book.PaperColor);
    view_.SetFieldText(Field::PaperWeight, book.PaperWeight);
    view_.SetFieldText(Field::PaperSize, book.PaperSize);
    view_.SetFieldText(Field::FormatBasePrice,
                       FormatMoney(book.BasePrice, kBasePricePattern, locale_));
    view_.SetFieldText(Field::PricePerPage,
                       FormatMoney(book.PricePerPage, kPricePerPagePattern, locale_));
    Recalculate();
}

// The price comes from the state, not from PriceText, so typed text counts only once
// ApplyPriceText has stored it.
void Calculator::Recalculate() {
    if (state_.LuluIndex == -1) return;
    const std::int32_t pageCount = view_.PageCount();
    const bool includeFees = view_.IncludeFees();
    const RoyaltyFigures figures =
        ComputeFigures(CurrentBook(), pageCount, includeFees, state_.BookPrice);
    const auto show = [&](Field field, double value) {
        view_.SetFieldText(field, FormatMoney(value, kFigurePattern, locale_));
    };
    show(Field::FigureBasePrice, figures.PrintCost);
    show(Field::DistributionFees, figures.DistributionFees);
    show(Field::LuluShare, figures.ServiceShare);
    show(Field::YourMake, figures.AuthorEarnings);
    show(Field::BookPrice, figures.BookPrice);
}

void Calculator::PreviousBook() {
    const auto& books = state_.Prices.LuluBooks;
    // From -1 with a filled table this gives max(-2, 0) = 0, and the first format stays at 0. An
    // empty table gives -1, at which ShowBook writes nothing.
    state_.LuluIndex = books.empty() ? -1 : std::max(state_.LuluIndex - 1, 0);
    ShowBook();
}

void Calculator::NextBook() {
    const auto& books = state_.Prices.LuluBooks;
    // With 12 formats the last one stays current: min(12, 11) = 11.
    state_.LuluIndex = books.empty() ? -1 : std::min(state_.LuluIndex + 1, books.size() - 1);
    ShowBook();
}

void Calculator::StepPriceUp() {
    state_.BookPrice = static_cast<double>(state_.BookPrice + kPriceStep);
    Recalculate();
}

void Calculator::StepPriceDown() {
    state_.BookPrice = static_cast<double>(state_.BookPrice - kPriceStep);
    // The test is negated because NaN compares false with everything, so `<= 0` would let it
    // through.
    if (!(state_.BookPrice > 0)) state_.BookPrice = 0;  // negative, -0 or NaN
    Recalculate();
}

void Calculator::ApplyPriceText() {
    // ParseMoney throws before the assignment takes place, which is what keeps the old price.
    state_.BookPrice = ParseMoney(view_.PriceText(), locale_);
    Recalculate();
}

Calculator::KeyVerdict Calculator::AcceptPriceKey(std::string_view character) {
    // The separator is compared as a whole string, so one of several UTF-8 bytes matches too.
    const bool passes = character == kBackspace || character == kEnter || IsDigit(character) ||
                        character == locale_.decimalSeparator;
    if (!passes) {
        view_.Warn("Invalid key press: " + std::string(character));
        return KeyVerdict::Drop;
    }
    if (character == kEnter) ApplyPriceText();
    return KeyVerdict::Keep;
}

}  // namespace quiremont
