/*
 * Sends mouse and key events straight to a SpinButton and counts the upClicked and downClicked
 * signals it raises. The fixture swaps in a FakeRepeatTimer, so a held arrow is tested to the
 * exact millisecond by advancing a simulated clock between press and release. The SpinButtonRepeat
 * tests build their own shown widget instead: one interrupts a hold in several ways, the other
 * leaves the built-in timer in place and waits in real time.
 */
#include "ui/SpinButton.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/FakeRepeatTimer.h"

namespace quiremont {
namespace {

using std::chrono::milliseconds;

// A 20 x 25 arrow pair on a simulated clock.
class SpinButtonTest : public testing::Test {
protected:
    SpinButtonTest() {
        arrows.resize(20, 25);
        auto fake = std::make_unique<FakeRepeatTimer>();
        // Taken before the move, which hands the timer to the arrows; the raw pointer then serves
        // to advance the clock and must not outlive them.
        timer = fake.get();
        arrows.SetRepeatTimer(std::move(fake));
    }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        // Qt gives a move event no button of its own; the held buttons travel separately in
        // `held`.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, arrows.mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&arrows, &event);
    }
    void Press(QPoint at) { Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton); }
    void MoveTo(QPoint at) { Mouse(QEvent::MouseMove, at, Qt::LeftButton); }
    // Qt reports the buttons still down after the event, so a release carries none while a press
    // already includes the left one.
    void Release(QPoint at) { Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton); }

    const QPoint up{10, 5};
    const QPoint down{10, 20};
    const QPoint outside{40, 40};
    // Declared before the spies, which connect to it as they are initialised and are destroyed
    // ahead of it.
    SpinButton arrows;
    FakeRepeatTimer* timer;
    QSignalSpy upEvents{&arrows, &SpinButton::upClicked};
    QSignalSpy downEvents{&arrows, &SpinButton::downClicked};
};

TEST_F(SpinButtonTest, AClickRaisesOneEventOnReleaseOverTheArrow) {
    Press(down);
    EXPECT_EQ(downEvents.count(), 0) << "nothing on press";
    Release(down);
    EXPECT_EQ(downEvents.count(), 1);
    EXPECT_EQ(upEvents.count(), 0);
    timer->Advance(milliseconds(1000));
    EXPECT_EQ(downEvents.count(), 1) << "the repeat stops on release";
}

TEST_F(SpinButtonTest, HoldingRepeatsAfter400msThenEvery100msAndOnceMoreOnRelease) {
    // Times count from the press and must ascend, as the loop advances by the difference. Events
    // fall at 400, 500, 600 and 700 ms, hence 4 at 700.
    const struct {
        int heldFor;  // ms since the press
        int events;
    } timeline[] = {{399, 0}, {400, 1}, {499, 1}, {500, 2}, {700, 4}, {1000, 7}};
    Press(up);
    int now = 0;
    for (const auto& moment : timeline) {
        timer->Advance(milliseconds(moment.heldFor - now));
        now = moment.heldFor;
        EXPECT_EQ(upEvents.count(), moment.events) << "after " << now << " ms";
    }
    Release(up);
    // Seven repeats by 1000 ms, and the release over the arrow adds the eighth.
    EXPECT_EQ(upEvents.count(), 8);
    EXPECT_EQ(downEvents.count(), 0);
}

TEST_F(SpinButtonTest, OffTheArrowNothingRepeatsAndReleaseRaisesNothing) {
    Press(up);
    MoveTo(outside);
    timer->Advance(milliseconds(800));
    EXPECT_EQ(upEvents.count(), 0);
    MoveTo(up);  // back over it: the repeat goes on
    // Starting the 400 ms delay afresh on return would give no event within these 100 ms.
    timer->Advance(milliseconds(100));
    EXPECT_EQ(upEvents.count(), 1);
    MoveTo(down);  // the other arrow does not count as over
    Release(down);
    EXPECT_EQ(upEvents.count(), 1);
    EXPECT_EQ(downEvents.count(), 0);
    EXPECT_FALSE(timer->Armed());
}

// Whatever takes the mouse from a held arrow stops the repeat for good: the release
// may never reach the arrows, and the price must not go on changing behind a box.
TEST(SpinButtonRepeat, StopsWhenTheArrowsCanNoLongerBeReleased) {
    const struct {
        const char* what;
        std::function<void(SpinButton&, QDialog& box)> interrupt;
    } cases[] = {
        {"hidden", [](SpinButton& arrows, QDialog&) { arrows.hide(); }},
        {"disabled", [](SpinButton& arrows, QDialog&) { arrows.setEnabled(false); }},
        {"another window activated",
         [](SpinButton& arrows, QDialog&) {
             QEvent deactivated(QEvent::ActivationChange);
             QApplication::sendEvent(&arrows, &deactivated);
         }},
        {"a modal box opened",
         [](SpinButton&, QDialog& box) {
             box.setModal(true);
             // Unlike exec(), show() returns at once, so the test can go on to advance the clock.
             box.show();
         }},
    };
    for (const auto& c : cases) {
        SpinButton arrows;
        arrows.resize(20, 25);
        auto fake = std::make_unique<FakeRepeatTimer>();
        FakeRepeatTimer* timer = fake.get();
        arrows.SetRepeatTimer(std::move(fake));
        QSignalSpy upEvents(&arrows, &SpinButton::upClicked);
        // A widget that was never shown would get no hide event from hide().
        arrows.show();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 5),
                          arrows.mapToGlobal(QPointF(10, 5)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&arrows, &press);
        // Between the first repeat at 400 ms and the second at 500 ms, so exactly one event
        // precedes the interruption.
        timer->Advance(milliseconds(450));
        ASSERT_EQ(upEvents.count(), 1) << c.what;

        QDialog box;
        c.interrupt(arrows, box);
        timer->Advance(milliseconds(1000));
        EXPECT_EQ(upEvents.count(), 1) << c.what << ": went on repeating";
        EXPECT_FALSE(timer->Armed()) << c.what;
    }
}

// The arrows' own timer, in real time: held, an arrow repeats; released, it stops.
TEST(SpinButtonRepeat, TheArrowsOwnTimerRepeatsWhileHeldAndStopsOnRelease) {
    SpinButton arrows;
    arrows.resize(20, 25);
    arrows.show();
    QSignalSpy upEvents(&arrows, &SpinButton::upClicked);
    const QPointF up(10, 5);
    QMouseEvent press(QEvent::MouseButtonPress, up, arrows.mapToGlobal(up), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&arrows, &press);
    // Returns as soon as the third event arrives; the ten seconds are just the limit for a slow
    // machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return upEvents.count() >= 3; }, 10000));
    QMouseEvent release(QEvent::MouseButtonRelease, up, arrows.mapToGlobal(up), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&arrows, &release);
    // Counted after the release, which raises an event itself.
    const qsizetype afterRelease = upEvents.count();
    QTest::qWait(300);
    EXPECT_EQ(upEvents.count(), afterRelease);
}

TEST_F(SpinButtonTest, UpAndDownKeysRaiseTheEvents) {
    QTest::keyClick(&arrows, Qt::Key_Up);
    QTest::keyClick(&arrows, Qt::Key_Down);
    QTest::keyClick(&arrows, Qt::Key_Down);
    EXPECT_EQ(upEvents.count(), 1);
    EXPECT_EQ(downEvents.count(), 2);
}

}  // namespace
}  // namespace quiremont
