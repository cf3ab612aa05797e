#include "ui/FixedWindow.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace quiremont {
namespace {

constexpr Qt::WindowStates kLargerStates = Qt::WindowMaximized | Qt::WindowFullScreen;

// Puts its window back to its own size whenever it is made larger.
//
// On Wayland the compositor answers a maximize with a configure that the window must
// acknowledge and then fill, and it hears "unmaximize" only from a window it counts as
// maximized: a window that stays at its own size in between breaks xdg-shell's rule,
// and weston ends the program (Qt 6.4 holds the window to its size limits there). So
// the limits are lifted as soon as a larger state is asked for, the larger size is
// drawn once, then the window asks for its normal state and gets its limits back when
// the compositor has given it.
class SizeKeeper final : public QObject {
public:
    explicit SizeKeeper(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_) return false;
        // The native window exists from the first show on.
        if (event->type() == QEvent::Show && native_ == nullptr) Watch();
        // Only the platform's own changes; the window's own request comes back too.
        if (event->type() == QEvent::WindowStateChange && event->spontaneous()) Undo();
        return false;
    }

private:
    void Watch() {
        native_ = window_.windowHandle();
        if (native_ == nullptr) return;
        connect(native_, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
            if (state & kLargerStates) native_->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        });
    }

    void Undo() {
        if (native_ == nullptr) return;
        if (window_.windowState() & kLargerStates) {
            native_->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
            window_.repaint();
            window_.setWindowState(window_.windowState() & ~kLargerStates);
        } else {
            native_->setMaximumSize(window_.maximumSize());
        }
    }

    QWidget& window_;
    QWindow* native_ = nullptr;
};

}  // namespace

void KeepAtItsSize(QWidget& window) {
    window.setFixedSize(window.size());
    const Qt::WindowFlags kind = window.windowFlags() & Qt::WindowType_Mask;
    window.setWindowFlags(kind | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint);
    new SizeKeeper(window);  // owned by the window
}

}  // namespace quiremont
