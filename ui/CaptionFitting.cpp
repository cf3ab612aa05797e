#include "ui/CaptionFitting.h"

#include <QLabel>
#include <QMovie>
#include <QPicture>

#include <algorithm>

namespace quiremont {
namespace {

constexpr int kSmallestPixelSize = 7;

void Widen(QLabel& label, int needed) {
    // Inside the parent's frame, with a pixel to spare on each side.
    const QWidget* parent = label.parentWidget();
    const QRect room = parent ? parent->contentsRect().adjusted(1, 0, -1, 0) : label.geometry();
    QRect box = label.geometry();
    if (label.alignment() & Qt::AlignRight) {
        box.setLeft(std::max(room.left(), box.right() + 1 - needed));
    } else {
        box.setRight(std::min(room.right(), box.left() + needed - 1));
    }
    label.setGeometry(box);
}

// To the largest pixel size at which the text fits. A text's width grows about in step
// with its size, so the search starts one above the size that step predicts: each size
// tried loads a font of its own, which costs the start-up more than measuring the text.
void Shrink(QLabel& label) {
    QFont font = label.font();
    const int largest = font.pixelSize() - 1;  // -1 for a size in points, which stays
    if (largest < kSmallestPixelSize) return;
    const int predicted = font.pixelSize() * label.width() / label.sizeHint().width();
    int size = std::clamp(predicted + 1, kSmallestPixelSize, largest);
    const auto fitsAt = [&](int pixels) {
        font.setPixelSize(pixels);
        label.setFont(font);
        return label.sizeHint().width() <= label.width();
    };
    bool fits = fitsAt(size);
    while (fits && size < largest) fits = fitsAt(++size);
    while (!fits && size > kSmallestPixelSize) fits = fitsAt(--size);
}

bool ShowsAPicture(const QLabel& label) {
    return !label.pixmap().isNull() || !label.picture().isNull() || label.movie() != nullptr;
}

void Fit(QLabel& label) {
    if (ShowsAPicture(label)) return;  // drawn into the box it was given
    const QSize needed = label.sizeHint();
    if (needed.height() > label.height()) label.resize(label.width(), needed.height());
    const int width = std::min(needed.width(), label.maximumWidth());
    if (width > label.width()) Widen(label, width);
    if (needed.width() > label.width()) Shrink(label);
}

}  // namespace

void FitCaptions(QWidget& root) {
    for (QLabel* label : root.findChildren<QLabel*>()) Fit(*label);
}

}  // namespace quiremont
