#include <QApplication>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/FontConfigurationWarmUp.h"
#include "app/StartUp.h"
#include "core/Configuration.h"
#include "core/ConfigurationLoad.h"
#include "platform/ExecutablePath.h"
#include "platform/NumberLocale.h"
#include "ui/AboutUnit.h"
#include "ui/DefaultFont.h"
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

// What needs no display: the number format, and the price list, read from the start
// on a thread of its own.
struct EarlyStart {
    quiremont::NumberLocale locale;
    quiremont::ConfigurationLoad priceList;
};

std::unique_ptr<EarlyStart> StartReading() {
    const quiremont::NumberLocale locale = quiremont::NumberLocaleFromEnvironment();
    // Built in place: the load runs on a thread that holds on to it, so it never moves.
    return std::unique_ptr<EarlyStart>(new EarlyStart{
        locale, quiremont::ConfigurationLoad(
                    quiremont::PriceListPath(quiremont::RunningExecutablePath()), locale)});
}

}  // namespace

int main(int argc, char* argv[]) {
    // Each message box is also written to stderr. A reader of it that has gone away, such
    // as a closed pipe or a restarted journal, must not end the program before the box.
    std::signal(SIGPIPE, SIG_IGN);
    KeepQtFromLaunchingASessionBus();
    // The application object sets the environment's locale as it starts. Set here first,
    // before the threads below, so that Qt's setting changes nothing they read.
    std::setlocale(LC_ALL, "");
    quiremont::FontConfigurationWarmUp fontConfiguration(quiremont::DesignFontFile());
    std::unique_ptr<EarlyStart> start;
    std::exception_ptr failedToStart;
    try {
        start = StartReading();
    } catch (...) {
        failedToStart = std::current_exception();  // reported once boxes can be shown
    }

    QApplication application(argc, argv);
    fontConfiguration.Finish();
    QApplication::setApplicationName("Quiremont");
#ifdef QUIREMONT_APP_ID
    QGuiApplication::setDesktopFileName(QStringLiteral(QUIREMONT_APP_ID));
#endif
    QApplication::setWindowIcon(quiremont::ProgramIcon());
    quiremont::QtMessageBoxes boxes;
    try {
        if (failedToStart) std::rethrow_exception(failedToStart);
        return quiremont::RunQuiremont(boxes, start->priceList, start->locale);
    } catch (...) {
        // Only what fails outside every handler gets here, such as the executable's own
        // path being unknown; there is no window to go on with.
        quiremont::ErrorReport(boxes).ReportCurrentException();
        return 1;
    }
}
