#pragma once

#include <QPixmap>
#include <QWidget>

#include <chrono>
#include <memory>

#include "ui/RepeatTimer.h"

namespace quiremont {

// Our stand-in for the VCL sample TSpinButton: an up arrow over a down arrow.
// A click raises one event, on release over the arrow. Held down, an arrow raises its
// event after 400 ms and then every 100 ms while the pointer stays over it, and once
// more on release over it. When focused, the up and down keys raise the same events.
class SpinButton : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFirstRepeat{400};
    static constexpr std::chrono::milliseconds kRepeat{100};

    explicit SpinButton(QWidget* parent = nullptr);
    ~SpinButton() override;

    void SetRepeatTimer(std::unique_ptr<RepeatTimer> timer);
    QSize sizeHint() const override;

signals:
    void upClicked();
    void downClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum class Arrow { None, Up, Down };

    Arrow ArrowAt(QPoint position) const;
    QRect ArrowRect(Arrow arrow) const;
    void EmitClick(Arrow arrow);
    void RepeatWhileHeld();
    void Release();
    void PaintArrow(QPainter& painter, Arrow arrow);
    QPixmap InButtonText(const QPixmap& shape) const;

    std::unique_ptr<RepeatTimer> timer_;
    Arrow held_ = Arrow::None;
    bool pointerOverHeld_ = false;
    QPixmap upPicture_;
    QPixmap downPicture_;
};

}  // namespace quiremont
