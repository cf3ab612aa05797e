/*
 * Turns mouse and key input into up and down signals. A left press records the held arrow and
 * starts a one-shot timer, which each timeout rearms to make a repeat. The held arrow and whether
 * the pointer is over it carry the press from handler to handler, and also decide which arrow is
 * painted sunken. Release ends the press on mouse up, disabling, hiding, loss of the active window
 * or a foreign modal box.
 */
#include "ui/SpinButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include "ui/Pictures.h"

namespace quiremont {

SpinButton::SpinButton(QWidget* parent)
    : QWidget(parent),
      timer_(std::make_unique<QtRepeatTimer>()),
      upPicture_(ResourcePicture(":/pictures/arrow-up.png")),
      downPicture_(ResourcePicture(":/pictures/arrow-down.png")) {
    setFocusPolicy(Qt::StrongFocus);
}

SpinButton::~SpinButton() = default;

void SpinButton::SetRepeatTimer(std::unique_ptr<RepeatTimer> timer) {
    // A repeat pending on the old timer is dropped, not carried over. The new timer must not be
    // null, as the handlers call it unchecked.
    timer_->Stop();
    timer_ = std::move(timer);
}

QSize SpinButton::sizeHint() const { return {20, 25}; }

QRect SpinButton::ArrowRect(Arrow arrow) const {
    // An odd height gives the lower arrow the spare pixel: at 25, up has rows 0 to 11 and down 12
    // to 24.
    const int half = height() / 2;
    return arrow == Arrow::Up ? QRect(0, 0, width(), half)
                              : QRect(0, half, width(), height() - half);
}

SpinButton::Arrow SpinButton::ArrowAt(QPoint position) const {
    if (ArrowRect(Arrow::Up).contains(position)) return Arrow::Up;
    if (ArrowRect(Arrow::Down).contains(position)) return Arrow::Down;
    return Arrow::None;
}

void SpinButton::EmitClick(Arrow arrow) {
    if (arrow == Arrow::Up) emit upClicked();
    if (arrow == Arrow::Down) emit downClicked();
}

void SpinButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || held_ != Arrow::None) return;
    held_ = ArrowAt(event->position().toPoint());
    if (held_ == Arrow::None) return;
    pointerOverHeld_ = true;
    timer_->Start(kFirstRepeat, [this] { RepeatWhileHeld(); });
    update();
}

void SpinButton::RepeatWhileHeld() {
    // A button inside the modal box itself goes on repeating.
    if (QWidget* box = QApplication::activeModalWidget(); box && box != window()) {
        Release();  // a box opened by the last event has the mouse now
        return;
    }
    // Rearmed before the signal, so that a handler which ends the press, say by hiding the button,
    // cancels this wait too. Off the arrow the timer runs on silently, and signals resume when the
    // pointer returns. Held over it for 650 ms, an arrow signals at 400, 500 and 600 ms, then on
    // release.
    timer_->Start(kRepeat, [this] { RepeatWhileHeld(); });
    if (pointerOverHeld_) EmitClick(held_);
}

void SpinButton::mouseMoveEvent(QMouseEvent* event) {
    if (held_ == Arrow::None) return;
    const bool over = ArrowAt(event->position().toPoint()) == held_;
    if (over == pointerOverHeld_) return;
    pointerOverHeld_ = over;
    update();
}

void SpinButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || held_ == Arrow::None) return;
    // Release clears the held arrow, so it is kept here. The press ends before the signal because
    // a handler may run an event loop of its own.
    const Arrow released = held_;
    const bool over = ArrowAt(event->position().toPoint()) == released;
    Release();
    if (over) EmitClick(released);
}

void SpinButton::Release() {
    timer_->Stop();
    held_ = Arrow::None;
    pointerOverHeld_ = false;
    update();
}

void SpinButton::changeEvent(QEvent* event) {
    // A box opened by a handler takes the mouse, and the release with it: without this
    // the arrow would go on repeating behind the box.
    const bool lostWindow =
        event->type() == QEvent::ActivationChange && !isActiveWindow() && held_ != Arrow::None;
    if (lostWindow || (event->type() == QEvent::EnabledChange && !isEnabled())) Release();
    QWidget::changeEvent(event);
}

void SpinButton::hideEvent(QHideEvent* event) {
    Release();
    QWidget::hideEvent(event);
}

void SpinButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up) {
        EmitClick(Arrow::Up);
    } else if (event->key() == Qt::Key_Down) {
        EmitClick(Arrow::Down);
    } else {
        QWidget::keyPressEvent(event);
    }
}

void SpinButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintArrow(painter, Arrow::Up);
    PaintArrow(painter, Arrow::Down);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

// The arrow's shape in the palette's button-text colour, so that it shows on dark
// buttons as well as light ones.
QPixmap SpinButton::InButtonText(const QPixmap& shape) const {
    QPixmap tinted(shape.size());
    tinted.fill(Qt::transparent);
    QPainter painter(&tinted);
    painter.drawPixmap(0, 0, shape);
    // SourceIn takes the fill's colour but scales it by the alpha already drawn, so the arrow's
    // soft edges stay soft.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(
        tinted.rect(),
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    return tinted;
}

void SpinButton::PaintArrow(QPainter& painter, Arrow arrow) {
    QStyleOptionButton button;
    button.initFrom(this);
    button.rect = ArrowRect(arrow);
    // Dragged off, the held arrow looks raised although the press goes on.
    const bool down = held_ == arrow && pointerOverHeld_;
    button.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButtonBevel, &button, &painter, this);

    const QPixmap picture = InButtonText(arrow == Arrow::Up ? upPicture_ : downPicture_);
    QRect target(QPoint(), picture.size());
    target.moveCenter(button.rect.center() + (down ? QPoint(1, 1) : QPoint()));
    painter.drawPixmap(target, picture);
}

}  // namespace quiremont
