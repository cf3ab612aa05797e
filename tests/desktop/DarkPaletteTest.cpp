// Every text of the main window and the About window stays readable under the desktop's
// palette, light or dark: measured in the windows' own pictures, the text of each label
// and field must stand out from what lies behind it by the WCAG contrast ratio, 4.5, or
// 3 for the bold coloured figures and their captions.
//
// The pictures are left in QUIREMONT_SCREENSHOT_DIR for a person to look at.

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabWidget>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "tests/desktop/ShownMainWindow.h"
#include "tests/support/DarkPalette.h"
#include "ui/AboutUnit.h"

namespace quiremont {
namespace {

using test::DarkPalette;

QPalette LightPalette() { return QApplication::style()->standardPalette(); }

double Linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(QRgb rgb) {
    return 0.2126 * Linear(qRed(rgb)) + 0.7152 * Linear(qGreen(rgb)) + 0.0722 * Linear(qBlue(rgb));
}

double ContrastRatio(QRgb a, QRgb b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Measure {
    QRgb background = 0;
    QRgb text = 0;
    double ratio = 1;
};

// The background is the commonest colour of the area; the text the pixel that stands out
// from it most, which is the text's own colour wherever a glyph covers a whole pixel.
Measure MeasureText(const QImage& picture, const QRect& area) {
    const QRect inside = area.intersected(picture.rect());
    QHash<QRgb, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) ++counts[picture.pixel(x, y)];
    }
    Measure measure;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) most = it.value(), measure.background = it.key();
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double ratio = ContrastRatio(it.key(), measure.background);
        if (ratio > measure.ratio) measure.ratio = ratio, measure.text = it.key();
    }
    return measure;
}

// Where a widget's text is drawn, in the window's coordinates.
QRect TextArea(const QWidget& window, const QWidget& widget) {
    const QPoint origin = widget.mapTo(&window, QPoint(0, 0));
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        const QRect box =
            QFontMetrics(label->font())
                .boundingRect(label->contentsRect(), int(label->alignment()) | Qt::TextWordWrap,
                              label->text());
        return box.intersected(label->rect()).translated(origin);
    }
    // A field's frame is not its text.
    return widget.rect().adjusted(3, 3, -3, -3).translated(origin);
}

bool IsColouredBold(const QWidget& widget) {
    const QPalette::ColorRole role = widget.foregroundRole();
    return widget.font().bold() &&
           widget.palette().color(role) != QApplication::palette().color(role);
}

struct Finding {
    std::string widget;
    std::string text;
    Measure measure;
    double needed;
};

std::string Hex(QRgb rgb) { return QColor(rgb).name().toStdString(); }

// Checks every visible label and field of `window` as it is shown now.
void CheckTexts(QWidget& window, const QString& pictureName, std::vector<Finding>& poor) {
    const QImage picture = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QDir().mkpath(QUIREMONT_SCREENSHOT_DIR);
    picture.save(QString(QUIREMONT_SCREENSHOT_DIR) + "/" + pictureName + ".png");
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
        if (auto* field = qobject_cast<QLineEdit*>(widget)) text = field->text();
        if (text.isEmpty() || !widget->isVisible()) continue;
        const Measure measure = MeasureText(picture, TextArea(window, *widget));
        const double needed = IsColouredBold(*widget) ? 3.0 : 4.5;
        if (measure.ratio < needed) {
            poor.push_back(
                {widget->objectName().toStdString(), text.toStdString(), measure, needed});
        }
    }
    // Buttons draw a picture beside their caption, so their colours come from the palette.
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (!button->isVisible()) continue;
        const QPalette& palette = button->palette();
        Measure measure{palette.color(QPalette::Button).rgb(),
                        palette.color(QPalette::ButtonText).rgb(), 1};
        measure.ratio = ContrastRatio(measure.text, measure.background);
        if (measure.ratio < 4.5) {
            poor.push_back(
                {button->objectName().toStdString(), button->text().toStdString(), measure, 4.5});
        }
    }
}

std::string Describe(const std::vector<Finding>& poor) {
    std::string out;
    for (const Finding& f : poor) {
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, "%.2f", f.measure.ratio);
        out += "  " + f.widget + " \"" + f.text + "\": text " + Hex(f.measure.text) + " on " +
               Hex(f.measure.background) + ", contrast " + ratio + " < " +
               (f.needed == 3.0 ? "3" : "4.5") + "\n";
    }
    return out;
}

struct PaletteCase {
    const char* name;
    QPalette (*palette)();
};

void PrintTo(const PaletteCase& palette, std::ostream* out) { *out << palette.name; }

class ReadableTexts : public testing::TestWithParam<PaletteCase> {
protected:
    void SetUp() override { QApplication::setPalette(GetParam().palette()); }
    void TearDown() override { QApplication::setPalette(LightPalette()); }
};

TEST_P(ReadableTexts, OnEveryPageOfTheMainWindow) {
    test::ShownMainWindow shown;
    QTabWidget& pages = shown.Pages();
    std::vector<Finding> poor;
    for (int i = 0; i < pages.count(); ++i) {
        pages.setCurrentIndex(i);
        QString page = pages.tabText(i).toLower();
        page.replace(QRegularExpression("[^a-z]+"), "-");
        CheckTexts(shown.window, QString(GetParam().name) + "-" + page, poor);
    }
    EXPECT_TRUE(poor.empty()) << "Texts too faint under the " << GetParam().name << " palette:\n"
                              << Describe(poor);
}

TEST_P(ReadableTexts, InTheAboutWindow) {
    TAboutForm about;
    try {
        about.FormCreate();  // this test has no version record; the texts are what count
    } catch (...) {
    }
    about.show();
    std::vector<Finding> poor;
    CheckTexts(about, QString(GetParam().name) + "-about", poor);
    EXPECT_TRUE(poor.empty()) << "Texts too faint under the " << GetParam().name << " palette:\n"
                              << Describe(poor);
}

// A desktop that changes its colour scheme while the window is open, once or back and
// forth: the design's own colours are worked out again for each new palette.
TEST(ReadableTextsAfterASwitch, OnEveryPageOfTheMainWindow) {
    const struct {
        const char* name;
        QPalette (*opened)();
        std::vector<QPalette (*)()> switched;
    } cases[] = {{"light-then-dark", LightPalette, {DarkPalette}},
                 {"dark-then-light", DarkPalette, {LightPalette}},
                 {"light-dark-light", LightPalette, {DarkPalette, LightPalette}},
                 {"dark-light-dark", DarkPalette, {LightPalette, DarkPalette}}};
    for (const auto& c : cases) {
        QApplication::setPalette(c.opened());
        test::ShownMainWindow shown;
        for (const auto palette : c.switched) {
            QApplication::setPalette(palette());
            // The new palette reaches the controls as events, and the window works its
            // colours out again on the turn of the event loop after that.
            for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
        }
        QTabWidget& pages = shown.Pages();
        std::vector<Finding> poor;
        for (int i = 0; i < pages.count(); ++i) {
            pages.setCurrentIndex(i);
            CheckTexts(shown.window, QString(c.name) + "-" + QString::number(i), poor);
        }
        EXPECT_TRUE(poor.empty()) << "Texts too faint, " << c.name << ":\n" << Describe(poor);
    }
    QApplication::setPalette(LightPalette());
}

INSTANTIATE_TEST_SUITE_P(Palettes, ReadableTexts,
                         testing::Values(PaletteCase{"light", LightPalette},
                                         PaletteCase{"dark", DarkPalette}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quiremont
