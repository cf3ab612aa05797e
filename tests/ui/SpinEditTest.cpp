#include "ui/SpinEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/SpinButton.h"

namespace quiremont {
namespace {

void Type(QWidget& widget, Qt::Key key, const QString& text,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::sendKeyEvent(QTest::Click, &widget, key, text, modifiers);
}

void LoseFocus(QWidget& widget, Qt::FocusReason reason = Qt::TabFocusReason) {
    QFocusEvent focusOut(QEvent::FocusOut, reason);
    QApplication::sendEvent(&widget, &focusOut);
}

// What an input method sends when it has composed `text`.
void Compose(QWidget& widget, const QString& text) {
    QInputMethodEvent composed;
    composed.setCommitString(text);
    QApplication::sendEvent(&widget, &composed);
}

TEST(SpinEditFilter, TakesDigitsSignsTheSeparatorAndControlCharactersButNotEnter) {
    const struct {
        Qt::Key key;
        const char* text;
        const char* separator;
        bool taken;
    } cases[] = {
        {Qt::Key_7, "7", ".", true},
        {Qt::Key_Plus, "+", ".", true},
        {Qt::Key_Minus, "-", ".", true},
        {Qt::Key_Period, ".", ".", true},
        {Qt::Key_Comma, ",", ".", false},
        {Qt::Key_Comma, ",", ",", true},
        {Qt::Key_Period, ".", ",", false},
        {Qt::Key_A, "a", ".", false},
        {Qt::Key_Space, " ", ".", false},
        {Qt::Key_Dollar, "$", ".", false},
        {Qt::Key_Return, "\r", ".", false},
        {Qt::Key_A, "\x01", ".", true},  // Ctrl+A: a control character other than Enter
        {Qt::Key_twosuperior, "\xc2\xb2", ".", false},  // a digit, but not "0" to "9"
    };
    for (const auto& c : cases) {
        SpinEdit field;
        field.SetDecimalSeparator(c.separator);
        field.setText("12");
        field.setCursorPosition(2);
        QSignalSpy refused(&field, &SpinEdit::characterRefused);
        const QString text = QString::fromUtf8(c.text);
        Type(field, c.key, text, text == "\x01" ? Qt::ControlModifier : Qt::NoModifier);
        const bool inserted = field.text() == "12" + text;
        EXPECT_EQ(refused.count(), c.taken ? 0 : 1) << c.text;
        if (c.taken && text.at(0).unicode() >= 32) {
            EXPECT_TRUE(inserted) << c.text;
        }
        if (!c.taken) {
            EXPECT_EQ(field.text(), "12") << c.text;
        }
    }
}

// A key with Alt held is a shortcut: it types nothing and is not refused. AltGr still
// types, and what it types is judged as any other character.
TEST(SpinEditFilter, AltWithAKeyTypesNothingAndAltGrStillTypes) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers held;
        const char* text;
        const char* shows;
        int refusals;
    } cases[] = {
        {Qt::Key_5, Qt::AltModifier, "5", "12", 0},
        {Qt::Key_X, Qt::AltModifier, "x", "12", 0},
        {Qt::Key_Minus, Qt::GroupSwitchModifier, "-", "12-", 0},
        {Qt::Key(0x20ac), Qt::GroupSwitchModifier, "\u20ac", "12", 1},
    };
    for (const auto& c : cases) {
        SpinEdit field;
        field.setText("12");
        field.setCursorPosition(2);
        QSignalSpy refused(&field, &SpinEdit::characterRefused);
        Type(field, c.key, QString::fromUtf8(c.text), c.held);
        EXPECT_EQ(field.text(), c.shows) << c.text;
        EXPECT_EQ(refused.count(), c.refusals) << c.text;
    }
}

// A dead key and its letter, or any other composed text, come as one input-method
// commit, not as key presses; each character still passes the filter or is refused.
TEST(SpinEditFilter, ComposedTextPassesTheSameFilter) {
    const struct {
        const char* composed;
        const char* text;
        int refusals;
    } cases[] = {
        {"3", "123", 0},
        {"\xc3\xa9", "12", 1},          // é
        {"4\xc3\xa9\x35", "1245", 1},   // 4é5: the digits go in
        {"\xf0\x9f\x93\x98", "12", 1},  // a character beyond 16 bits
        {"", "12", 0},
    };
    for (const auto& c : cases) {
        SpinEdit field;
        field.setText("12");
        field.setCursorPosition(2);
        QSignalSpy refused(&field, &SpinEdit::characterRefused);
        Compose(field, QString::fromUtf8(c.composed));
        EXPECT_EQ(field.text(), c.text) << c.composed;
        EXPECT_EQ(refused.count(), c.refusals) << c.composed;
    }
    EXPECT_FALSE(SpinEdit().acceptDrops()) << "dropped text would pass by the filter";
}

TEST(SpinEditValue, IsTheTextAsAnIntegerOrTheMinimum) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"250", 250}, {"100", 100}, {"600", 600}, {"-5", -5},   {"+120", 120},
        {"0x1F", 31}, {"", 100},    {"1.5", 100}, {"12a", 100}, {"99999999999", 100},
    };
    for (const auto& c : cases) {
        SpinEdit field;
        field.setText(c.text);
        EXPECT_EQ(field.Value(), c.value) << c.text;
    }
}

TEST(SpinEditRange, TypedValuesComeBackIntoRangeOnLosingTheFocus) {
    const struct {
        const char* typed;
        const char* afterwards;
    } cases[] = {
        {"600", "500"},
        {"50", "100"},
        {"-5", "100"},
        {"250", "250"},
        {"+250", "+250"},
        {"2147483647", "500"},
        {"-2147483648", "100"},
        // Numbers beyond 32 bits, and text that is no number, read as the minimum; the
        // field then shows the page count the figures were worked out for.
        {"2147483648", "100"},
        {"+2147483648", "100"},
        {"99999999999", "100"},
        {"99999999999999999999", "100"},
        {"0x100000000", "100"},
        {"-2147483649", "100"},
        {"250.", "100"},
        {"1.5", "100"},
        {"", "100"},
        {"+", "100"},
    };
    for (const auto& c : cases) {
        SpinEdit field;
        field.setText(c.typed);
        EXPECT_EQ(field.text(), c.typed) << "typed text may leave the range";
        LoseFocus(field);
        EXPECT_EQ(field.text(), c.afterwards) << c.typed;
    }
}

// Only moving the focus on brings the value back; a menu opening over the field, such
// as its own for pasting, or switching to another window leaves the typed text alone.
TEST(SpinEditRange, AMenuOrAnotherWindowLeavesTheTypedTextAlone) {
    const struct {
        Qt::FocusReason reason;
        const char* afterwards;
    } cases[] = {
        {Qt::TabFocusReason, "500"},          {Qt::BacktabFocusReason, "500"},
        {Qt::MouseFocusReason, "500"},        {Qt::ShortcutFocusReason, "500"},
        {Qt::OtherFocusReason, "500"},        {Qt::PopupFocusReason, "600"},
        {Qt::ActiveWindowFocusReason, "600"},
    };
    for (const auto& c : cases) {
        SpinEdit field;
        field.setText("600");
        LoseFocus(field, c.reason);
        EXPECT_EQ(field.text(), c.afterwards) << c.reason;
    }
}

TEST(SpinEditSteps, ArrowsAndKeysStepByOneWithinTheRange) {
    const struct {
        const char* start;
        int steps;  // + up, - down
        const char* end;
    } cases[] = {
        {"100", +1, "101"}, {"100", -1, "100"}, {"500", +1, "500"}, {"499", +3, "500"},
        {"600", +1, "500"}, {"600", -1, "500"}, {"abc", +1, "101"}, {"250", -2, "248"},
        // At the ends of the integers a step must not wrap round to the other end.
        {"2147483647", +1, "500"}, {"-2147483648", -1, "100"},
        {"2147483647", -1, "500"}, {"-2147483648", +1, "100"},
    };
    for (const auto& c : cases) {
        for (const bool byKey : {true, false}) {
            SpinEdit field;
            field.setText(c.start);
            for (int i = 0; i < std::abs(c.steps); ++i) {
                const bool up = c.steps > 0;
                if (byKey) {
                    Type(field, up ? Qt::Key_Up : Qt::Key_Down, {});
                } else {
                    emit(up ? field.Arrows()->upClicked() : field.Arrows()->downClicked());
                }
            }
            EXPECT_EQ(field.text(), c.end) << c.start << " by key " << byKey;
        }
    }
}

TEST(SpinEditChange, EveryChangeOfTheTextRaisesTheEvent) {
    SpinEdit field;
    QSignalSpy changed(&field, &SpinEdit::changed);
    Type(field, Qt::Key_2, "2");           // "1002"
    Type(field, Qt::Key_Backspace, "\b");  // "100"
    field.setText("600");
    LoseFocus(field);             // "500"
    Type(field, Qt::Key_Up, {});  // stays "500": no change, no event
    Type(field, Qt::Key_A, "a");  // refused: no event
    EXPECT_EQ(changed.count(), 4);
}

}  // namespace
}  // namespace quiremont
