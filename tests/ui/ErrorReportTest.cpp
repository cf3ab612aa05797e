/*
 * Checks how an exception thrown by a handler becomes a message box. Guard runs a callable,
 * reports what it throws through the boxes it was given, and returns whether the callable
 * finished; WithFullStop shapes a message's ending. The fake boxes record what would have been
 * shown, so the tests read kind, caption and text from that list.
 */
#include "ui/ErrorReport.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/FakeMessageBoxes.h"

namespace quiremont {
namespace {

TEST(ErrorReportText, GainsAFullStopOnlyAfterACharacterAboveTheFullStop) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"Range check error", "Range check error."},
        {"Configuration file /x/q.ini could not be found.",
         "Configuration file /x/q.ini could not be found."},
        {"", ""},
        {"ends in a slash/", "ends in a slash/."},  // "/" is 47
        {"ends in a dash-", "ends in a dash-"},     // "-" is 45
        {"ends in a digit 0", "ends in a digit 0."},
        {"ends in a line break\n", "ends in a line break\n"},
        {"ends in a space ", "ends in a space "},
        {"ends in \xc3\xbc", "ends in \xc3\xbc."},  // a two-byte character
    };
    // Space (32) and line break (10) lie below the full stop (46), so those endings stay; an empty
    // text has no last character to judge.
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorReport::WithFullStop(c.text), c.shown) << c.text;
    }
}

TEST(ErrorReportRule, AThrowingHandlerShowsOneBoxAndTheLoopGoesOn) {
    FakeMessageBoxes boxes;
    ErrorReport report(boxes);
    bool laterEventRan = false;
    // Both timers have no delay and are started in this order, so the second handler, which also
    // ends the loop, runs after the throwing one.
    QTimer::singleShot(
        0, qApp, [&] { report.Guard([] { throw std::runtime_error("Range check error"); }); });
    QTimer::singleShot(0, qApp, [&] {
        laterEventRan = true;
        QApplication::quit();
    });
    QApplication::exec();

    EXPECT_TRUE(laterEventRan);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].kind, "error");
    EXPECT_EQ(boxes.shown[0].caption, "Quiremont");
    EXPECT_EQ(boxes.shown[0].text, "Range check error.");
}

TEST(ErrorReportRule, TellsWhetherTheHandlerCompleted) {
    FakeMessageBoxes boxes;
    ErrorReport report(boxes);
    EXPECT_TRUE(report.Guard([] {}));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(report.Guard([] { throw 42; }));  // not a std::exception
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Unknown error.");
}

}  // namespace
}  // namespace quiremont
