// Every caption of the three pages and of the About window is drawn whole at the scale of
// the run (QT_SCALE_FACTOR, or the screen's own): in the window as it is shown, the ink
// of its text is as wide and as tall as the same text drawn alone with room all round, and
// its letters fill the height the font measures for them, so no top of a letter, no end
// and no full stop is cut off. A bold caption draws clearly more ink than its text in the
// regular face.

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/desktop/ShownMainWindow.h"
#include "ui/AboutUnit.h"

namespace quiremont {
namespace {

// A pixel is ink where it differs from the area's commonest grey by more than this.
constexpr int kInkStep = 48;

struct Ink {
    QRect box;            // of the inked pixels, in device pixels
    double coverage = 0;  // the inked share of each pixel, summed
};

Ink InkIn(const QImage& picture, const QRect& area, int textGrey) {
    int counts[256] = {};
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) ++counts[qGray(picture.pixel(x, y))];
    }
    const int background = int(std::max_element(counts, counts + 256) - counts);
    const int contrast = std::max(1, std::abs(textGrey - background));
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const int difference = std::abs(qGray(picture.pixel(x, y)) - background);
            ink.coverage += std::min(1.0, double(difference) / contrast);
            if (difference > kInkStep) ink.box |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// The text in the label's font, bold or not, drawn alone at the same scale with room
// all round.
Ink Unclipped(const QLabel& label, bool bold, qreal scale) {
    QFont font = label.font();
    font.setBold(bold);
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(label.text()) + 2 * metrics.height(),
                      3 * metrics.height());
    QImage image((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(metrics.height(), metrics.height() + metrics.ascent()), label.text());
    painter.end();
    return InkIn(image, image.rect(), 0);
}

std::string Name(const QLabel& label) {
    return (label.objectName() + " \"" + label.text() + "\"").toStdString();
}

// The window as the screen shows it: on Windows, what the platform's own backing store
// holds, whose image format chooses how the glyphs are drawn (with ClearType where it is
// on), where a QWidget::grab draws into an image of its own. The offscreen platform's
// backing store is such an image, and its screen grab does not follow a scale factor.
QImage Shown(QWidget& window) {
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowExposed(&window)) return {};
    window.repaint();
    QCoreApplication::processEvents();
    const QPixmap shown = QGuiApplication::platformName() == QLatin1String("offscreen")
                              ? window.grab()
                              : window.screen()->grabWindow(window.winId());
    return shown.toImage().convertToFormat(QImage::Format_RGB32);
}

// The shown labels of the window with text, each drawn whole; the bold ones bold.
void ExpectWholeCaptions(QWidget& window, const QString& where) {
    const QImage picture = Shown(window);
    ASSERT_FALSE(picture.isNull()) << where.toStdString() << " does not show";
    const qreal scale = window.devicePixelRatioF();
    int checked = 0;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || label->text().trimmed().isEmpty()) continue;
        const QPoint origin = label->mapTo(&window, QPoint(0, 0));
        const QRect area(
            QPoint(int(std::floor(origin.x() * scale)), int(std::floor(origin.y() * scale))),
            QPoint(int(std::ceil((origin.x() + label->width()) * scale)) - 1,
                   int(std::ceil((origin.y() + label->height()) * scale)) - 1));
        const int textGrey = qGray(label->palette().color(label->foregroundRole()).rgb());
        const Ink ink = InkIn(picture, area.intersected(picture.rect()), textGrey);
        const Ink whole = Unclipped(*label, label->font().bold(), scale);
        // The letters' height as the font measures it, which the glyphs drawn at a scale
        // must fill: hinting and anti-aliasing may take a row or two off it, a letter cut
        // at its top (an "L" that reads "_") a quarter.
        const double measuredHeight =
            QFontMetricsF(label->font()).tightBoundingRect(label->text()).height() * scale;
        const std::string what =
            where.toStdString() + " at scale " + std::to_string(scale) + ": " + Name(*label);
        ++checked;
        ASSERT_FALSE(ink.box.isEmpty()) << what << " draws nothing";
        EXPECT_GE(ink.box.height(), 0.8 * measuredHeight)
            << what << ": the tops or bottoms of its letters are cut off";
        EXPECT_GE(ink.box.height(), whole.box.height() - 1) << what << ": its label cuts it off";
        EXPECT_GE(ink.box.width(), whole.box.width() - 1)
            << what << ": its label cuts off its start or end";
        if (label->font().bold()) {
            // Emboldened or in a bold face, a caption draws about a quarter to a half
            // more ink than in the regular one.
            EXPECT_GT(ink.coverage / Unclipped(*label, false, scale).coverage, 1.15)
                << what << " is not drawn bold";
        }
    }
    EXPECT_GT(checked, 0) << where.toStdString() << " shows no caption";
}

TEST(WholeCaptions, EveryPageDrawsEachCaptionWholeAndTheBoldOnesBold) {
    test::ShownMainWindow shown;
    QTabWidget& pages = shown.Pages();
    for (int i = 0; i < pages.count(); ++i) {
        pages.setCurrentIndex(i);
        ExpectWholeCaptions(shown.window, pages.tabText(i));
    }
}

TEST(WholeCaptions, TheAboutWindowDrawsEachCaptionWholeAndItsTitleBold) {
    TAboutForm about;
    about.show();
    ExpectWholeCaptions(about, QStringLiteral("About"));
}

}  // namespace
}  // namespace quiremont
