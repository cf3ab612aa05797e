#include "ui/SpinEdit.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/NumberText.h"
#include "ui/SpinButton.h"
#include "ui/TypedText.h"

namespace quiremont {
namespace {

constexpr int kArrowsWidth = 15;

}  // namespace

SpinEdit::SpinEdit(QWidget* parent) : QLineEdit(parent), arrows_(new SpinButton(this)) {
    arrows_->setFocusPolicy(Qt::NoFocus);
    arrows_->setCursor(Qt::ArrowCursor);
    setTextMargins(0, 0, kArrowsWidth, 0);
    setAcceptDrops(false);
    SetValue(kMinimum);
    connect(this, &QLineEdit::textChanged, this, &SpinEdit::changed);
    connect(arrows_, &SpinButton::upClicked, this, [this] { Step(+1); });
    connect(arrows_, &SpinButton::downClicked, this, [this] { Step(-1); });
}

std::int32_t SpinEdit::Value() const {
    return TextToInteger(text().toStdString()).value_or(kMinimum);
}

void SpinEdit::SetValue(std::int64_t value) {
    setText(QString::number(std::clamp<std::int64_t>(value, kMinimum, kMaximum)));
}

void SpinEdit::SetDecimalSeparator(const QString& separator) { decimalSeparator_ = separator; }

void SpinEdit::Step(int by) { SetValue(std::int64_t{Value()} + by); }

bool SpinEdit::Takes(const QString& typed) const {
    if (typed == decimalSeparator_) return true;
    return std::all_of(typed.begin(), typed.end(), [](QChar c) {
        if (c == '\r') return false;
        const bool digit = c >= '0' && c <= '9';
        return c.unicode() < 32 || digit || c == '+' || c == '-';
    });
}

void SpinEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        Step(event->key() == Qt::Key_Up ? +1 : -1);
        return;
    }
    if (IsAltShortcut(*event)) {
        event->ignore();
        return;
    }
    if (!Takes(TypedText(*event))) {
        QApplication::beep();
        emit characterRefused();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void SpinEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (KeepComposedCharacters(*event, [this](const QString& typed) { return Takes(typed); })) {
        QApplication::beep();
        emit characterRefused();
    }
    QLineEdit::inputMethodEvent(event);
}

void SpinEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A menu opening over the field, or another window, takes the focus only for a
    // while: the field keeps what was typed until the focus moves on from it.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return;
    // Text that is no integer, a number too long for one included, stands for the
    // minimum while typed; settling on the minimum keeps the figures where they are.
    const std::optional<std::int32_t> typed = TextToInteger(text().toStdString());
    if (typed && std::clamp(*typed, kMinimum, kMaximum) == *typed) return;
    SetValue(typed.value_or(kMinimum));
}

void SpinEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    const int frame = 2;
    arrows_->setGeometry(width() - kArrowsWidth - frame, frame, kArrowsWidth, height() - 2 * frame);
}

}  // namespace quiremont
