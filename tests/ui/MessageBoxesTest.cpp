/*
 * Opens real message boxes through QtMessageBoxes and checks what each one displayed against what
 * was passed in. A repeating timer, started before the box opens, finds it, copies its properties
 * into a ShownBox and closes it, which lets the blocked call return. The test then compares the
 * copy, not the box.
 */
#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace quiremont {
namespace {

struct ShownBox {
    QString caption;
    QString text;
    Qt::TextFormat textFormat = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
};

// Shows one real box and answers it from the event loop, as a person would with OK.
// Looks for the box until it is there, so that no failure can leave it waiting.
std::optional<ShownBox> ShowAndAnswer(const std::function<void()>& show) {
    // Stays empty when show() returns without a visible box having been found.
    std::optional<ShownBox> seen;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (box == nullptr || !box->isVisible()) continue;
            // The properties are copied before done(), because the box may no longer exist once
            // show() returns.
            seen = ShownBox{box->windowTitle(), box->text(), box->textFormat(), box->icon(),
                            int(box->buttons().size())};
            box->done(QMessageBox::Ok);
        }
    });
    // Must come before show(), which may not return until the box is closed; the timer then ticks
    // inside the box's event loop.
    answer.start(10);
    show();
    return seen;
}

TEST(QtMessageBoxes, ShowWhatTheyAreGivenAsPlainText) {
    QtMessageBoxes boxes;
    // The tags would vanish into italics if the text were rendered as rich text.
    const QString pasted = "'a<i>b</i>' is not a valid floating point value.";
    const struct {
        const char* kind;
        const char* caption;
        std::function<void()> show;
        QMessageBox::Icon icon;
    } cases[] = {
        {"error", "Quiremont", [&] { boxes.Error(nullptr, "Quiremont", pasted); },
         QMessageBox::Critical},
        {"warning", "Warning", [&] { boxes.Warning(nullptr, "Warning", pasted); },
         QMessageBox::Warning},
    };
    for (const auto& c : cases) {
        const std::optional<ShownBox> seen = ShowAndAnswer(c.show);
        // Stops here on an empty result, since the checks below dereference it.
        ASSERT_TRUE(seen.has_value()) << c.kind << ": no box was shown";
        EXPECT_EQ(seen->caption, c.caption) << c.kind;
        EXPECT_EQ(seen->text, pasted) << c.kind;
        EXPECT_EQ(seen->textFormat, Qt::PlainText) << c.kind;
        EXPECT_EQ(seen->icon, c.icon) << c.kind;
        EXPECT_EQ(seen->buttons, 1) << c.kind;
    }
}

}  // namespace
}  // namespace quiremont
