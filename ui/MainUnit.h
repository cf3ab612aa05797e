#pragma once

// The flow of one event, a change of the page count:
//
//   SpinEdit1 text changes --changed--> TMainForm::SpinEdit1Change
//     --> Calculator::Recalculate      reads page count, fees, price via LuluPage
//     --> ComputeFigures               the five figures, as doubles
//     --> FormatMoney ("$00.00")       five money texts
//     --> LuluPage::SetFieldText       the "Lulu" page's figure fields
//
// Every handler is one line that calls one command under the error-report rule, so an
// error a command throws is shown in a box and the event loop goes on.

#include <QWidget>

#include <array>
#include <memory>

#include "core/Calculator.h"
#include "core/CalculatorState.h"
#include "platform/NumberLocale.h"
#include "ui/DesignColours.h"
#include "ui/ErrorReport.h"
#include "ui/LuluPage.h"
#include "ui/MessageBoxes.h"

namespace Ui {
class TMainForm;
}

class QKeyEvent;

namespace quiremont {

class PricePage;
class TAboutForm;

// The main window: three pages of one design (PricePage), of which only "Lulu" is read
// and written.
class TMainForm : public QWidget {
    Q_OBJECT
public:
    // `state` holds the price list that the start-up loads before FormCreate.
    TMainForm(CalculatorState& state, const NumberLocale& locale, MessageBoxes& boxes,
              QWidget* parent = nullptr);
    ~TMainForm() override;

    // The creation handler, once the price list is loaded: shows its first format.
    void FormCreate();
    // The window "About" shows; without one the button does nothing.
    void SetAboutForm(TAboutForm* about) { aboutForm_ = about; }

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void CheckBox1Click();
    void SpinEdit1Change();
    // One character typed into a price field; answers whether it goes in.
    bool Edit14KeyPress(const QString& character);
    void SpinButton1UpClick();
    void SpinButton1DownClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // In the order of the tabs.
    std::array<PricePage*, 3> Pages() const;
    void ShowPictures();
    void ApplySystemColours();
    void ConnectHandlers();
    bool IsPriceField(const QObject* object) const;
    bool FilterPriceKey(const QKeyEvent& key);

    std::unique_ptr<Ui::TMainForm> ui;
    CalculatorState& state_;
    ErrorReport report_;
    LuluPage luluPage_;
    Calculator calculator_;
    TAboutForm* aboutForm_ = nullptr;
    DesignColours designColours_;
    // The constructor works the colours out at its end; until then a new palette needs
    // no rework of its own.
    bool built_ = false;
    // A rework for a new palette waits in the event loop; more new palettes meanwhile
    // need no other.
    bool coloursReworkQueued_ = false;
};

}  // namespace quiremont
