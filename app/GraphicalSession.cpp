#include "app/GraphicalSession.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace quiremont {
namespace {

// Qt's message handler is a plain function, so what it holds back lives here.
constexpr int kNoGraphicalSessionStatus = 1;

struct HeldMessage {
    QtMsgType type;
    QByteArray file, function, category;
    int line;
    QString text;
};

std::mutex heldLock;
std::vector<HeldMessage> held;
QtMessageHandler passOn = nullptr;

std::string DisplaysLine() {
    std::string displays;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        displays += (displays.empty() ? "" : " or ") + std::string(name) + "=" + value;
    }
    if (displays.empty()) return "DISPLAY and WAYLAND_DISPLAY are not set";
    return "no window can be opened on " + displays;
}

struct PlatformPlugin {
    const char* name;
    const char* display;  // the variable that names the session it opens windows on
    const char* debianPackage;
};

// Debian's qt6-base puts the X11 plugin in the library package itself; the Wayland one
// is a package of its own, only recommended.
constexpr PlatformPlugin kKnownPlugins[] = {
    {"xcb", "DISPLAY", "libqt6gui6"},
    {"wayland", "WAYLAND_DISPLAY", "qt6-wayland"},
};

// The platform plugin a message of Qt's says it could not find, or an empty text.
QString MissingPlugin(const HeldMessage& message) {
    static const QString kNotFound = QStringLiteral("Could not find the Qt platform plugin \"");
    if (!message.text.startsWith(kNotFound)) return {};
    return message.text.mid(kNotFound.size()).section('"', 0, 0);
}

// What to install, for each plugin Qt could not find for a session that is there (or
// that QT_QPA_PLATFORM named); empty when none is missing.
std::string MissingPluginsText(const std::vector<HeldMessage>& messages) {
    std::string text;
    for (const HeldMessage& message : messages) {
        const std::string name = MissingPlugin(message).toStdString();
        if (name.empty()) continue;
        std::string what = "Qt's " + name + " platform plugin is not installed";
        for (const PlatformPlugin& known : kKnownPlugins) {
            if (name != known.name) continue;
            const char* value = std::getenv(known.display);
            if (value == nullptr || *value == '\0') what.clear();
            else what += std::string(" (on Debian, install ") + known.debianPackage + ")";
        }
        if (!what.empty() && text.find(what) == std::string::npos) {
            text += (text.empty() ? "" : "; ") + what;
        }
    }
    return text;
}

std::string NoGraphicalSessionLine(const std::vector<HeldMessage>& messages) {
    const std::string missing = MissingPluginsText(messages);
    return "quiremont: needs a graphical session; " + (missing.empty() ? DisplaysLine() : missing) +
           "\n";
}

void HoldWhileSettingUp(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::lock_guard lock(heldLock);
    if (type == QtFatalMsg) {
        const std::string line = NoGraphicalSessionLine(held);
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
        // Qt aborts as soon as this returns; nothing of the half-made application object
        // may run on the way out either.
        std::_Exit(kNoGraphicalSessionStatus);
    }
    held.push_back({type, context.file, context.function, context.category, context.line, text});
}

void HoldQtMessagesWhileSettingUp() { passOn = qInstallMessageHandler(HoldWhileSettingUp); }

void PassOnHeldQtMessages() {
    qInstallMessageHandler(passOn);
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard lock(heldLock);
        messages.swap(held);
    }
    // Qt tells a message without a file or category by a null pointer, not an empty text.
    const auto text = [](const QByteArray& kept) { return kept.isNull() ? nullptr : kept.data(); };
    for (const HeldMessage& message : messages) {
        const QMessageLogContext context(text(message.file), message.line, text(message.function),
                                         text(message.category));
        passOn(message.type, context, message.text);
    }
}

}  // namespace

std::unique_ptr<QApplication> OpenGraphicalSession(int& argc, char** argv) {
    HoldQtMessagesWhileSettingUp();
    auto application = std::make_unique<QApplication>(argc, argv);
    PassOnHeldQtMessages();
    return application;
}

}  // namespace quiremont
