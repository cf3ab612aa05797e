// The bold captions stay bold at every scale factor: in the window's own picture, the
// bold "Base Price" of the figures carries clearly more ink than the regular "Base Price"
// of the format beside it. Run once per QT_SCALE_FACTOR.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QTabWidget>

#include <algorithm>

#include "tests/desktop/ShownMainWindow.h"

namespace quiremont {
namespace {

// How much darker than the background the text area is, summed over its pixels, in
// device pixels of the window's picture.
double Ink(const QImage& picture, const QWidget& window, const QLabel& label) {
    const qreal scale = picture.devicePixelRatio();
    const QRect box = QFontMetrics(label.font())
                          .boundingRect(label.contentsRect(), int(label.alignment()), label.text())
                          .intersected(label.rect())
                          .translated(label.mapTo(&window, QPoint(0, 0)));
    const QRect device(
        QPoint(int(box.left() * scale), int(box.top() * scale)),
        QPoint(int((box.right() + 1) * scale) - 1, int((box.bottom() + 1) * scale) - 1));
    int counts[256] = {};
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x) ++counts[qGray(picture.pixel(x, y))];
    }
    const int background = int(std::max_element(counts, counts + 256) - counts);
    double ink = 0;
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x) {
            ink += std::max(0, background - qGray(picture.pixel(x, y)));
        }
    }
    return ink;
}

TEST(BoldText, FigureCaptionCarriesMoreInkThanTheRegularCaption) {
    test::ShownMainWindow shown;
    TMainForm& window = shown.window;
    QTabWidget& pages = shown.Pages();
    for (int i = 0; i < pages.count(); ++i) {
        if (pages.tabText(i) == "Lulu") pages.setCurrentIndex(i);
    }
    const QLabel* bold = nullptr;
    const QLabel* regular = nullptr;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text() != "Base Price" || !label->isVisible()) continue;
        (label->font().bold() ? bold : regular) = label;
    }
    ASSERT_NE(bold, nullptr) << "no bold \"Base Price\" caption on the Lulu page";
    ASSERT_NE(regular, nullptr) << "no regular \"Base Price\" caption on the Lulu page";

    const QImage picture = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double boldInk = Ink(picture, window, *bold);
    const double regularInk = Ink(picture, window, *regular);
    ASSERT_GT(regularInk, 0);
    // Emboldened, the caption draws about half as much ink again at scale 1 and a quarter
    // at scale 2; fonts-wine's own bold face would draw no more than the regular one.
    EXPECT_GT(boldInk / regularInk, 1.15)
        << "at scale " << picture.devicePixelRatio() << " the bold caption draws " << boldInk
        << " and the regular one " << regularInk;
}

}  // namespace
}  // namespace quiremont
