#pragma once

#include <string_view>

#include "core/CalculatorState.h"
#include "core/CalculatorView.h"
#include "platform/NumberLocale.h"

namespace quiremont {

// The commands of the main window. Each reads its inputs through the view, computes,
// and writes the "Lulu" page's fields back through it. With no current format the
// showing commands change nothing; the price steps still move the price.
class Calculator {
public:
    enum class KeyVerdict { Keep, Drop };

    Calculator(CalculatorState& state, CalculatorView& view, NumberLocale locale);

    void ShowBook();
    void Recalculate();
    void PreviousBook();
    void NextBook();
    void StepPriceUp();
    void StepPriceDown();
    // Takes the price field's text as the new price. Throws ConversionError, leaving
    // the price and every field as they were.
    void ApplyPriceText();
    // One character (UTF-8) typed into a price field. Digits, the decimal separator,
    // backspace and Enter are kept, and Enter applies the price text; anything else is
    // dropped with a warning.
    KeyVerdict AcceptPriceKey(std::string_view character);

private:
    const TBook& CurrentBook() const;

    CalculatorState& state_;
    CalculatorView& view_;
    NumberLocale locale_;
};

}  // namespace quiremont
