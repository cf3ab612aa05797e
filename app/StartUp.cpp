#include "app/StartUp.h"

#include <QApplication>

#include "core/Configuration.h"
#include "core/Errors.h"
#include "ui/AboutUnit.h"
#include "ui/ErrorReport.h"
#include "ui/MainUnit.h"

namespace quiremont {
namespace {

// Without its price list the calculator never started; a launcher or a script that ran
// it learns that from the status as well as the user does from the box.
constexpr int kPriceListMissingStatus = 1;

// Loads the price list, then runs the main window's creation handler, which shows it;
// false when the program cannot go on.
bool CreateMainForm(TMainForm& mainForm, const std::filesystem::path& priceList,
                    const NumberLocale& locale, CalculatorState& state, MessageBoxes& boxes,
                    ErrorReport& report) {
    try {
        LoadConfiguration(priceList, locale, state);
        mainForm.FormCreate();
    } catch (const PriceListMissing& missing) {
        boxes.Error(nullptr, "Error", QString::fromStdString(missing.what()));
        return false;
    } catch (...) {
        report.ReportCurrentException();
    }
    return true;
}

}  // namespace

int RunQuiremont(MessageBoxes& boxes, const std::filesystem::path& priceList,
                 const NumberLocale& locale) {
    ErrorReport report(boxes);
    CalculatorState state;
    TMainForm mainForm(state, locale, boxes);
    if (!CreateMainForm(mainForm, priceList, locale, state, boxes, report))
        return kPriceListMissingStatus;

    auto* aboutForm = new TAboutForm(&mainForm);  // owned by the main window
    report.Guard([aboutForm] { aboutForm->FormCreate(); });
    mainForm.SetAboutForm(aboutForm);

    mainForm.show();
    return QApplication::exec();
}

}  // namespace quiremont
