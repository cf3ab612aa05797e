#include "ui/CaptionFitting.h"

#include <QFrame>
#include <QLabel>

#include <gtest/gtest.h>

#include "ui/DefaultFont.h"

namespace quiremont {
namespace {

// A label too narrow for its text grows away from its alignment, to exactly the text's
// width, and no further than a pixel inside its parent's frame; then its font shrinks.
TEST(CaptionFitting, ALabelGrowsAwayFromItsAlignmentToTheTextsWidth) {
    QFont wide("DejaVu Sans");
    wide.setPixelSize(12);
    const QString text = "Paper Color";
    const int needed = [&] {
        QLabel measure(text);
        measure.setFont(wide);
        return measure.sizeHint().width();
    }();
    ASSERT_GT(needed, 40);
    const struct {
        const char* what;
        Qt::Alignment alignment;
        int x;            // the design box: x, 10, 40 x 16
        int maxWidth;     // QWIDGETSIZE_MAX for none
        int left, right;  // where it ends, -1 for the text's width from the other side
        bool shrunk;
    } cases[] = {
        {"right-aligned grows leftwards", Qt::AlignRight | Qt::AlignVCenter, 100, QWIDGETSIZE_MAX,
         -1, 139, false},
        {"left-aligned grows rightwards", Qt::AlignLeft | Qt::AlignVCenter, 100, QWIDGETSIZE_MAX,
         100, -1, false},
        {"right-aligned at the frame's left", Qt::AlignRight | Qt::AlignVCenter, 3, QWIDGETSIZE_MAX,
         2, 42, true},
        {"left-aligned at the frame's right", Qt::AlignLeft | Qt::AlignVCenter, 157,
         QWIDGETSIZE_MAX, 157, 197, true},
        {"held by its maximum width", Qt::AlignLeft | Qt::AlignVCenter, 100, 50, 100, 149, true},
    };
    for (const auto& c : cases) {
        QFrame parent;
        parent.setFrameStyle(QFrame::Box | QFrame::Plain);  // one pixel of frame
        parent.setGeometry(0, 0, 200, 40);
        auto* label = new QLabel(text, &parent);
        label->setFont(wide);
        label->setAlignment(c.alignment);
        label->setGeometry(c.x, 10, 40, 16);
        label->setMaximumWidth(c.maxWidth);
        parent.show();
        FitCaptions(parent);
        const QRect box = label->geometry();
        EXPECT_EQ(box.left(), c.left < 0 ? c.right + 1 - needed : c.left) << c.what;
        EXPECT_EQ(box.right(), c.right < 0 ? c.left + needed - 1 : c.right) << c.what;
        EXPECT_EQ(box.top(), 10) << c.what;
        EXPECT_EQ(label->font().pixelSize() < 12, c.shrunk) << c.what;
        EXPECT_LE(label->sizeHint().width(), box.width()) << c.what;
    }
    // Held to the text's width at 10 pixels, it shrinks to exactly 10.
    QFrame parent;
    parent.setGeometry(0, 0, 200, 40);
    auto* label = new QLabel(text, &parent);
    QFont ten = wide;
    ten.setPixelSize(10);
    label->setFont(ten);
    label->setMaximumWidth(label->sizeHint().width());
    label->setFont(wide);
    label->setGeometry(100, 10, 40, 16);
    FitCaptions(parent);
    EXPECT_EQ(label->font().pixelSize(), 10);
}

// The search for the size starts where the text's width, grown in step with the size,
// would fit; a text far narrower below some size than that step says still gets the
// largest size that fits, not the first one tried.
TEST(CaptionFitting, TheLargestSizeThatFitsIsFoundWhereverTheSearchStarts) {
    struct NarrowBelowTen : QLabel {
        using QLabel::QLabel;
        QSize sizeHint() const override { return {font().pixelSize() < 10 ? 50 : 200, 13}; }
    };
    QFrame parent;
    parent.setGeometry(0, 0, 200, 40);
    auto* label = new NarrowBelowTen("Paper Color", &parent);
    QFont font = DefaultFont();
    font.setPixelSize(12);
    label->setFont(font);
    label->setGeometry(100, 10, 100, 13);
    label->setMaximumWidth(100);
    FitCaptions(parent);
    EXPECT_EQ(label->font().pixelSize(), 9);
}

// Going down, the search stops at the first size that fits, and never below 7 pixels:
// a caption that fits at no size keeps 7, and a font of 7 pixels or less is left as it is.
// Going up, it stops below the label's own size. Where it starts is set by the text's
// width at the label's own size.
TEST(CaptionFitting, AShrunkCaptionTakesTheLargestSizeThatFitsAndNoneBelowSevenPixels) {
    struct Measured : QLabel {
        Measured(int fitsUpTo, int ownWidth, QWidget* parent)
            : QLabel("Paper Color", parent), fitsUpTo(fitsUpTo), ownWidth(ownWidth) {}
        QSize sizeHint() const override {
            const int pixels = font().pixelSize();
            return {pixels == ownSize ? ownWidth : pixels <= fitsUpTo ? 100 : 101, 13};
        }
        int fitsUpTo, ownWidth, ownSize = 0;
    };
    const struct {
        const char* what;
        int pixels;    // the label's font
        int fitsUpTo;  // the largest size at which the text is no wider than 100; 0 for none
        int ownWidth;  // its width at the label's own size: 101 starts at 11, 200 at 7
        int expected;
    } cases[] = {
        {"fits at no size, from 7", 12, 0, 200, 7},
        {"fits at no size, from 11", 12, 0, 101, 7},
        {"fits from 7 down, from 11", 12, 7, 101, 7},
        {"fits from 8 down, from 11", 12, 8, 101, 8},
        {"fits from 10 down, from 11", 12, 10, 101, 10},
        {"fits from 11 down, from 11", 12, 11, 101, 11},
        {"fits from 9 down, from 9", 12, 9, 150, 9},
        {"fits from 9 down, from 7", 12, 9, 200, 9},
        {"fits from 11 down, from 7", 12, 11, 200, 11},
        {"fits from 10 down, from 7", 12, 10, 200, 10},
        {"an 8-pixel font that fits at 7", 8, 7, 101, 7},
        {"an 8-pixel font that fits at no size", 8, 0, 101, 7},
        {"a 7-pixel font stays", 7, 0, 101, 7},
        {"a 6-pixel font stays", 6, 0, 101, 6},
    };
    for (const auto& c : cases) {
        QFrame parent;
        parent.setGeometry(0, 0, 200, 40);
        auto* label = new Measured(c.fitsUpTo, c.ownWidth, &parent);
        QFont font = DefaultFont();
        font.setPixelSize(c.pixels);
        label->setFont(font);
        label->ownSize = c.pixels;
        label->setGeometry(50, 10, 100, 13);
        label->setMaximumWidth(100);
        FitCaptions(parent);
        EXPECT_EQ(label->font().pixelSize(), c.expected) << c.what;
        EXPECT_EQ(label->geometry(), QRect(50, 10, 100, 13)) << c.what;
    }
}

}  // namespace
}  // namespace quiremont
