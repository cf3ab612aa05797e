#include "ui/MessageBoxes.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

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
ShownBox ShowAndAnswer(const std::function<void()>& show) {
    ShownBox seen;
    QTimer::singleShot(0, qApp, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = {box->windowTitle(), box->text(), box->textFormat(), box->icon(),
                int(box->buttons().size())};
        box->button(QMessageBox::Ok)->click();
    });
    show();
    return seen;
}

TEST(QtMessageBoxes, ShowWhatTheyAreGivenAsPlainText) {
    QtMessageBoxes boxes;
    const QString pasted = "'a<i>b</i>' is not a valid floating point value.";
    const struct {
        const char* kind;
        std::function<void()> show;
        QMessageBox::Icon icon;
    } cases[] = {
        {"error", [&] { boxes.Error(nullptr, "Quiremont", pasted); }, QMessageBox::Critical},
        {"warning", [&] { boxes.Warning(nullptr, "Warning", pasted); }, QMessageBox::Warning},
    };
    for (const auto& c : cases) {
        const ShownBox seen = ShowAndAnswer(c.show);
        EXPECT_EQ(seen.text, pasted) << c.kind;
        EXPECT_EQ(seen.textFormat, Qt::PlainText) << c.kind;
        EXPECT_EQ(seen.icon, c.icon) << c.kind;
        EXPECT_EQ(seen.buttons, 1) << c.kind;
    }
}

}  // namespace
}  // namespace quiremont
