#pragma once

#include <QColor>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace quiremont {

// The fixed text colours of a window design (blue, green, red, maroon captions and
// fields), kept readable on whatever palette the desktop has: a colour that stands out
// from its background by less than a contrast ratio of 3 is blended towards the
// palette's own text colour until it reaches 4.5. On the usual light palette every
// design colour already passes and is shown as designed.
class DesignColours {
public:
    // Remembers the text colours the design set on the labels and fields under `root`.
    void Capture(QWidget& root);
    // Shows each remembered colour, adjusted to the current palette.
    void Apply();

    static double ContrastRatio(const QColor& a, const QColor& b);
    static QColor Readable(const QColor& design, const QColor& background, const QColor& text);

private:
    struct Entry {
        QPointer<QWidget> widget;
        QPalette::ColorRole role;
        QColor design;
    };
    std::vector<Entry> entries_;
};

}  // namespace quiremont
