// Qt's messages around the application object's set-up, in a child process each (a
// death test), whose terminal is read back: what Qt says while it sets up is held and
// then written as Qt writes it, with every field it handed on; what it says afterwards
// is Qt's own business, a fatal message included.

#include "app/GraphicalSession.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

namespace quiremont {
namespace {

// Each field of a message on a line of its own kind, so that a lost or swapped one shows.
const char* const kEveryField =
    "[%{type}] cat=%{category} file=%{file} line=%{line} function=%{function} text=%{message}";

// Said from inside the application object's constructor when a test asks for it, as Qt's
// own platform set-up would, with every field a message can carry.
bool sayWhileSettingUp = false;
Q_LOGGING_CATEGORY(Held, "quiremont.held")
Q_LOGGING_CATEGORY(After, "quiremont.after")

void SayWhileSettingUp() {
    if (!sayWhileSettingUp) return;
    const char* const held = Held().categoryName();
    QMessageLogger(__FILE__, 40, "SettingUpDebug", held).debug("held debug");
    QMessageLogger(__FILE__, 41, "SettingUpInfo", held).info("held info");
    QMessageLogger(__FILE__, 42, "SettingUpWarning", held).warning("held warning");
    QMessageLogger(__FILE__, 43, "SettingUpCritical", held).critical("held critical");
    QMessageLogger().warning("held without a context");
}
Q_COREAPP_STARTUP_FUNCTION(SayWhileSettingUp)

// Opens the session on the offscreen platform, which needs none, with messages written
// in `pattern`.
std::unique_ptr<QApplication> OpenOffscreen(const char* pattern) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_MESSAGE_PATTERN", pattern, 1);
    setenv("QT_LOGGING_RULES", "quiremont.*.debug=true", 1);
    static int argc = 1;
    static char name[] = "graphical_session_tests";
    static char* argv[] = {name, nullptr};
    return OpenGraphicalSession(argc, argv);
}

// The same messages said once while Qt sets up, held, and once afterwards, straight to
// Qt's handler: the terminal gets the same lines twice.
TEST(GraphicalSessionDeathTest, HeldMessagesReachTheTerminalWithEveryFieldQtHandedOn) {
    const std::string said =
        "\\[debug\\] cat=quiremont.held file=[^ ]*GraphicalSessionTest.cpp line=40 "
        "function=SettingUpDebug text=held debug\n"
        "\\[info\\] cat=quiremont.held file=[^ ]*GraphicalSessionTest.cpp line=41 "
        "function=SettingUpInfo text=held info\n"
        "\\[warning\\] cat=quiremont.held file=[^ ]*GraphicalSessionTest.cpp line=42 "
        "function=SettingUpWarning text=held warning\n"
        "\\[critical\\] cat=quiremont.held file=[^ ]*GraphicalSessionTest.cpp line=43 "
        "function=SettingUpCritical text=held critical\n"
        // No file, function or category: Qt's handler writes what it writes for none.
        "\\[warning\\] cat= file=unknown line=0 function=unknown text=held without a context\n";
    EXPECT_EXIT(
        {
            sayWhileSettingUp = true;
            const auto application = OpenOffscreen(kEveryField);
            std::fputs("set up\n", stderr);
            SayWhileSettingUp();
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), said + "set up\n" + said + "$");
}

TEST(GraphicalSessionDeathTest, AMessageAfterStartUpReachesTheTerminalAtOnce) {
    EXPECT_EXIT(
        {
            const auto application = OpenOffscreen("%{category}: %{message}");
            qCWarning(After) << "said after start-up";
            std::fputs("and then\n", stderr);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "quiremont.after: said after start-up\nand then\n$");
}

// Only a fatal message while Qt sets up means that there is no graphical session.
TEST(GraphicalSessionDeathTest, AFatalMessageAfterStartUpIsQtsOwn) {
    EXPECT_EXIT(
        {
            const auto application = OpenOffscreen("%{type}: %{message}");
            qFatal("broken after start-up");
        },
        testing::KilledBySignal(SIGABRT), "fatal: broken after start-up\n$");
}

}  // namespace
}  // namespace quiremont

int main(int argc, char* argv[]) {
    // No application object here: each test's child makes its own.
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
