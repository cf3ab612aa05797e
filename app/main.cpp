#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <exception>

#include "app/StartUp.h"
#include "core/Configuration.h"
#include "platform/ExecutablePath.h"
#include "platform/NumberFormat.h"
#include "ui/AboutUnit.h"
#include "ui/ErrorReport.h"
#include "ui/MessageBoxes.h"

namespace {

// With no session bus to join, Qt's D-Bus library would try to launch one
// (dbus-launch --autolaunch), which starts a daemon and writes under ~/.dbus: a
// calculator that writes no file must not. A desktop session always names its bus
// (the variable, or the bus socket in the runtime folder), and is left as it is.
void KeepQtFromLaunchingASessionBus() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        std::error_code ignored;
        if (std::filesystem::exists(std::filesystem::path(runtime) / "bus", ignored)) return;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

}  // namespace

int main(int argc, char* argv[]) {
    KeepQtFromLaunchingASessionBus();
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
