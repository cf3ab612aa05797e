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
    const std::lock_guard lock(heldLock);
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
