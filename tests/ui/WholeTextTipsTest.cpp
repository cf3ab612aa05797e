#include "ui/WholeTextTips.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

#include "ui/DefaultFont.h"

namespace quiremont {
namespace {

// Qt's own size for a field is room for seventeen "x" and what a field keeps around its
// text (frame, margins, room for arrows). With that around it, a text just fits and shows
// no tip; a pixel narrower, it shows one.
TEST(WholeTextTips, AFieldJustWideEnoughShowsNoTipAndAPixelNarrowerShowsOne) {
    const struct {
        const char* what;
        bool frame;
        int rightMargin;
    } cases[] = {{"framed", true, 0}, {"frameless", false, 0}, {"with arrows", true, 15}};
    const QString text = "Premium Hardcover";
    for (const auto& c : cases) {
        QWidget window;
        auto* field = new QLineEdit(text, &window);
        field->setFont(DefaultFont());
        field->setFrame(c.frame);
        field->setTextMargins(0, 0, c.rightMargin, 0);
        WholeTextTips tips(&window);
        tips.Watch(*field);
        const QFontMetrics metrics(field->font());
        const int around = field->sizeHint().width() - 17 * metrics.horizontalAdvance('x');
        const int justWide = around + metrics.horizontalAdvance(text);
        window.show();
        for (const int width : {justWide, justWide - 1}) {
            field->resize(width, field->sizeHint().height());
            QToolTip::hideText();  // fades out with a delay
            ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
            const QPoint at(width / 2, field->height() / 2);
            QHelpEvent hover(QEvent::ToolTip, at, field->mapToGlobal(at));
            QApplication::sendEvent(field, &hover);
            EXPECT_EQ(QToolTip::isVisible(), width < justWide) << c.what << " at " << width;
        }
    }
    QToolTip::hideText();
}

}  // namespace
}  // namespace quiremont
