#include <QApplication>

#include "app/GraphicalSession.h"
#include "app/PriceListChoice.h"
#include "app/StartUp.h"
#include "core/Configuration.h"
#include "platform/ExecutablePath.h"
#include "platform/NumberLocale.h"
#include "platform/ProcessSetup.h"
#include "platform/UserConfigFolder.h"
#include "ui/ErrorReport.h"
#include "ui/MessageBoxes.h"
#include "ui/Pictures.h"

int main(int argc, char* argv[]) {
    // Each message box is also written to stderr, whose reader may have gone away; Qt
    // must not start a session bus of its own (ProcessSetup.h).
    quiremont::SetUpProcess();

    const auto application = quiremont::OpenGraphicalSession(argc, argv);
    QApplication::setApplicationName("Quiremont");
    QGuiApplication::setDesktopFileName(QStringLiteral(QUIREMONT_APP_ID));
    QApplication::setWindowIcon(quiremont::ProgramIcon());
    quiremont::QtMessageBoxes boxes;
    try {
        const auto priceList =
            quiremont::ChoosePriceList(quiremont::UserConfigFolder(),
                                       quiremont::PriceListPath(quiremont::RunningExecutablePath()));
        return quiremont::RunQuiremont(boxes, priceList, quiremont::NumberLocaleFromEnvironment());
    } catch (...) {
        // Only what fails outside every handler gets here, such as the executable's own
        // path being unknown; there is no window to go on with.
        quiremont::ErrorReport(boxes).ReportCurrentException();
        return 1;
    }
}
