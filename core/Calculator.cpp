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

bool IsDigit(std::string_view character) {
    return character.size() == 1 && character[0] >= '0' && character[0] <= '9';
}

}  // namespace

Calculator::Calculator(CalculatorState& state, CalculatorView& view, NumberFormat format)
    : state_(state), view_(view), format_(std::move(format)) {}

const TBook& Calculator::CurrentBook() const { return state_.priceList.LuluBooks[state_.LuluIndex]; }

void Calculator::ShowBook() {
    if (state_.LuluIndex == -1) return;
    const TBook& book = CurrentBook();
    view_.SetSlotText(Slot::Index, std::to_string(state_.LuluIndex));
    view_.SetSlotText(Slot::Quality, book.Quality);
    view_.SetSlotText(Slot::Style, book.Style);
    view_.SetSlotText(Slot::Color, book.Color);
    view_.SetSlotText(Slot::PaperColor, book.PaperColor);
    view_.SetSlotText(Slot::PaperWeight, book.PaperWeight);
    view_.SetSlotText(Slot::PaperSize, book.PaperSize);
    view_.SetSlotText(Slot::FormatBasePrice, FormatMoney(book.BasePrice, kBasePricePattern, format_));
    view_.SetSlotText(Slot::PricePerPage,
                      FormatMoney(book.PricePerPage, kPricePerPagePattern, format_));
    Recalculate();
}

void Calculator::Recalculate() {
    if (state_.LuluIndex == -1) return;
    const std::int32_t pageCount = view_.PageCount();
    const bool includeFees = view_.IncludeFees();
    const RoyaltyFigures figures =
        ComputeFigures(CurrentBook(), pageCount, includeFees, state_.BookPrice);
    const auto show = [&](Slot slot, double value) {
        view_.SetSlotText(slot, FormatMoney(value, kFigurePattern, format_));
    };
    show(Slot::FigureBasePrice, figures.PrintCost);
    show(Slot::DistributionFees, figures.DistributionFees);
    show(Slot::LuluShare, figures.ServiceShare);
    show(Slot::YourMake, figures.AuthorEarnings);
    show(Slot::BookPrice, figures.BookPrice);
}

void Calculator::PreviousBook() {
    const auto& books = state_.priceList.LuluBooks;
    state_.LuluIndex = books.empty() ? -1 : std::max(state_.LuluIndex - 1, 0);
    ShowBook();
}

void Calculator::NextBook() {
    const auto& books = state_.priceList.LuluBooks;
    state_.LuluIndex = books.empty() ? -1 : std::min(state_.LuluIndex + 1, books.size() - 1);
    ShowBook();
}

void Calculator::StepPriceUp() {
    state_.BookPrice = static_cast<double>(state_.BookPrice + kPriceStep);
    Recalculate();
}

void Calculator::StepPriceDown() {
    state_.BookPrice = static_cast<double>(state_.BookPrice - kPriceStep);
    if (!(state_.BookPrice > 0)) state_.BookPrice = 0;  // negative, -0 or NaN
    Recalculate();
}

void Calculator::ApplyPriceText() {
    state_.BookPrice = ParseMoney(view_.PriceText(), format_);
    Recalculate();
}

Calculator::KeyVerdict Calculator::AcceptPriceKey(std::string_view character) {
    const bool passes = character == kBackspace || character == kEnter || IsDigit(character) ||
                        character == format_.decimalSeparator;
    if (!passes) {
        view_.Warn("Invalid key press: " + std::string(character));
        return KeyVerdict::Drop;
    }
    if (character == kEnter) ApplyPriceText();
    return KeyVerdict::Keep;
}

}  // namespace quiremont
