#include <QApplication>

#include <cstdio>
#include <exception>

#include "app/StartUp.h"
#include "core/Configuration.h"
#include "platform/ExecutablePath.h"
#include "platform/NumberFormat.h"
#include "ui/AboutUnit.h"
#include "ui/ErrorReport.h"
#include "ui/MessageBoxes.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Quiremont");
    QApplication::setWindowIcon(quiremont::ProgramIcon());
    quiremont::QtMessageBoxes boxes;
    try {
        const quiremont::NumberFormat format = quiremont::NumberFormatFromEnvironment();
        const auto priceList = quiremont::PriceListPath(quiremont::RunningExecutablePath());
        return quiremont::RunQuiremont(boxes, priceList, format);
    } catch (...) {
        // Only what fails outside every handler gets here, such as the executable's own
        // path being unknown; there is no window to go on with.
        quiremont::ErrorReport(boxes).ReportCurrentException();
        return 1;
    }
}
