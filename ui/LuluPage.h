#pragma once

#include "core/CalculatorView.h"
#include "ui/MessageBoxes.h"

class QCheckBox;

namespace quiremont {

class PricePage;

// The "Lulu" page of the main window as the commands see it: the one page they read and
// write, with the window's fees check box. The other two pages are never written.
class LuluPage final : public CalculatorView {
public:
    // `window` owns the warning boxes.
    LuluPage(PricePage& page, const QCheckBox& fees, QWidget& window, MessageBoxes& boxes);

    std::int32_t PageCount() const override;
    bool IncludeFees() const override;
    std::string PriceText() const override;
    void SetFieldText(Field field, std::string_view text) override;
    void Warn(std::string_view text) override;

private:
    PricePage& page_;
    const QCheckBox& fees_;
    QWidget& window_;
    MessageBoxes& boxes_;
};

}  // namespace quiremont
