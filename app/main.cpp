#include <QApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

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

// Without a display to reach (no graphical session, or a DISPLAY that cannot be
// reached) Qt writes a page about its platform plugins and aborts, which leaves a core
// dump and an author who cannot tell what went wrong. While the application object sets
// up its platform, Qt's messages are held back: if Qt gives up, the program says why in
// one line and ends; once it is set up, they go out as Qt would have written them.
constexpr int kNoGraphicalSessionStatus = 1;

struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

std::mutex heldLock;
bool holding = false;
std::vector<HeldMessage> held;
QtMessageHandler passOn = nullptr;

std::string NoGraphicalSessionLine() {
    std::string displays;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        displays += (displays.empty() ? "" : " or ") + std::string(name) + "=" + value;
    }
    if (displays.empty()) {
        return "quiremont: needs a graphical session; DISPLAY and WAYLAND_DISPLAY are not set\n";
    }
    return "quiremont: needs a graphical session; no window can be opened on " + displays + "\n";
}

void HoldWhileSettingUp(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    std::unique_lock lock(heldLock);
    if (!holding) {
        lock.unlock();
        passOn(type, context, text);
        return;
    }
    if (type == QtFatalMsg) {
        const std::string line = NoGraphicalSessionLine();
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
        // Qt aborts as soon as this returns; nothing of the half-made application object
        // may run on the way out either.
        std::_Exit(kNoGraphicalSessionStatus);
    }
    held.push_back({type, context.file, context.function, context.category, context.line, text});
}

void HoldQtMessagesWhileSettingUp() {
    holding = true;
    passOn = qInstallMessageHandler(HoldWhileSettingUp);
}

void PassOnHeldQtMessages() {
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard lock(heldLock);
        holding = false;
        messages.swap(held);
    }
    qInstallMessageHandler(passOn);
    // Qt tells a message without a file or category by a null pointer, not an empty text.
    const auto text = [](const QByteArray& kept) { return kept.isNull() ? nullptr : kept.data(); };
    for (const HeldMessage& message : messages) {
        const QMessageLogContext context(text(message.file), message.line, text(message.function),
                                         text(message.category));
        passOn(message.type, context, message.text);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    // Each message box is also written to stderr. A reader of it that has gone away, such
    // as a closed pipe or a restarted journal, must not end the program before the box.
    std::signal(SIGPIPE, SIG_IGN);
    KeepQtFromLaunchingASessionBus();

    HoldQtMessagesWhileSettingUp();
    QApplication application(argc, argv);
    PassOnHeldQtMessages();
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
