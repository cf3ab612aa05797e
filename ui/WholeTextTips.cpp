#include "ui/WholeTextTips.h"

#include <QHelpEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>

namespace quiremont {
namespace {

// QLineEdit keeps this much room between its frame and its text on either side.
constexpr int kTextMargin = 2;

int TextRoom(const QLineEdit& field) {
    QStyleOptionFrame frame;
    frame.initFrom(&field);
    frame.rect = field.rect();
    frame.lineWidth = field.hasFrame()
                          ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, &field)
                          : 0;
    const QRect contents =
        field.style()->subElementRect(QStyle::SE_LineEditContents, &frame, &field);
    const QMargins margins = field.textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * kTextMargin;
}

bool ShowsOnlyPartOf(const QLineEdit& field) {
    return field.fontMetrics().horizontalAdvance(field.text()) > TextRoom(field);
}

// Qt shows plain text on one line, wrapped only where it is wider than the screen. Text
// it would take for markup is escaped, and kept on one line too: as rich text Qt would
// wrap it at a width of its own choosing, even inside "8.5".
QString AsTipText(const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    return "<p style='white-space:nowrap'>" + text.toHtmlEscaped() + "</p>";
}

}  // namespace

void WholeTextTips::Watch(QLineEdit& field) { field.installEventFilter(this); }

bool WholeTextTips::eventFilter(QObject* watched, QEvent* event) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (event->type() != QEvent::ToolTip || field == nullptr) return false;
    if (ShowsOnlyPartOf(*field)) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), AsTipText(field->text()),
                           field);
    } else {
        QToolTip::hideText();
    }
    return true;
}

}  // namespace quiremont
