/*
 * Records the text colours that labels and line edits were given, then rewrites those widgets'
 * palettes so the text stands out from what lies behind it. Capture has to run before Apply, which
 * overwrites the very palette roles Capture reads. Each entry keeps the design colour, so a
 * repeated Apply starts from that and not from an earlier adjustment.
 */
#include "ui/DesignColours.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace quiremont {
namespace {

constexpr double kLeastContrast = 3.0;
constexpr double kAdjustedContrast = 4.5;

double Luminance(const QColor& colour) {
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

QColor Blend(const QColor& from, const QColor& to, double share) {
    return QColor::fromRgbF(
        static_cast<float>(from.redF() + (to.redF() - from.redF()) * share),
        static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * share),
        static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * share));
}

}  // namespace

double DesignColours::ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // Adding 0.05 keeps the divisor above zero for black: white against black gives 1.05 / 0.05 =
    // 21, in either argument order.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor DesignColours::Readable(const QColor& design, const QColor& background, const QColor& text) {
    if (ContrastRatio(design, background) >= kLeastContrast) return design;
    // The first tenth that passes wins, keeping most of the hue: yellow on white with black text
    // reaches about 4.2 at step 5 and 6.1 at step 6, so step 6 is returned.
    for (int step = 1; step <= 10; ++step) {
        const QColor blended = Blend(design, text, step / 10.0);
        if (ContrastRatio(blended, background) >= kAdjustedContrast) return blended;
    }
    return text;
}

void DesignColours::Capture(QWidget& root) {
    const auto remember = [this](QWidget* widget, QPalette::ColorRole role) {
        // A role the widget's palette does not set is skipped, leaving that text to follow the
        // desktop.
        if (widget->palette().isBrushSet(QPalette::Active, role)) {
            entries_.push_back({widget, role, widget->palette().color(QPalette::Active, role)});
        }
    };
    for (QLabel* label : root.findChildren<QLabel*>()) remember(label, QPalette::WindowText);
    for (QLineEdit* field : root.findChildren<QLineEdit*>()) remember(field, QPalette::Text);
}

void DesignColours::Apply() {
    for (const Entry& entry : entries_) {
        // The QPointer is null once its widget has been destroyed.
        if (!entry.widget) continue;
        QWidget& widget = *entry.widget;
        // What shows behind the text, and the text colour the palette itself would use.
        const QPalette surroundings = widget.parentWidget() ? widget.parentWidget()->palette()
                                                            : QApplication::palette(&widget);
        const QColor background = entry.role == QPalette::Text
                                      ? surroundings.color(QPalette::Base)
                                      : surroundings.color(widget.backgroundRole());
        // Read from the parent, because the widget's own palette already holds the design or
        // adjusted colour.
        const QColor text = surroundings.color(entry.role);
        QPalette palette = widget.palette();
        const QColor shown = Readable(entry.design, background, text);
        // The Disabled group is left as it was.
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, entry.role, shown);
        }
        widget.setPalette(palette);
    }
}

}  // namespace quiremont
