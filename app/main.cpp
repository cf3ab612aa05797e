#include <QApplication>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/GraphicalSession.h"
#include "app/StartUp.h"
#include "core/Configuration.h"
#include "platform/ExecutablePath.h"
#include "platform/NumberLocale.h"
#include "ui/ErrorReport.h"
#include "ui/MessageBoxes.h"
#include "ui/Pictures.h"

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
    // Each message box is also written to stderr. A reader of it that has gone away, such
    // as a closed pipe or a restarted journal, must not end the program before the box.
    std::signal(SIGPIPE, SIG_IGN);
    KeepQtFromLaunchingASessionBus();

    const auto application = quiremont::OpenGraphicalSession(argc, argv);
    QApplication::setApplicationName("Quiremont");
    QGuiApplication::setDesktopFileName(QStringLiteral(QUIREMONT_APP_ID));
    QApplication::setWindowIcon(quiremont::ProgramIcon());
    quiremont::QtMessageBoxes boxes;
    try {
        const auto priceList = quiremont::PriceListPath(quiremont::RunningExecutablePath());
        return quiremont::RunQuiremont(boxes, priceList, quiremont::NumberLocaleFromEnvironment());
    } catch (...) {
        // Only what fails outside every handler gets here, such as the executable's own
        // path being unknown; there is no window to go on with.
        quiremont::ErrorReport(boxes).ReportCurrentException();
        return 1;
    }
}
