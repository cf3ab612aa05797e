#include "ui/MessageBoxes.h"

#include <QMessageBox>

#include <cstdio>

namespace quiremont {
namespace {

void Echo(const char* kind, const QString& caption, const QString& text) {
    const QByteArray line = QString("%1: %2: %3\n").arg(kind, caption, text).toUtf8();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
}

// A box's text may quote what the user typed or pasted ("'a<i>' is not a valid ..."),
// which Qt would otherwise take for markup when it looks like some.
void Show(QMessageBox::Icon icon, QWidget* owner, const QString& caption, const QString& text) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace

void QtMessageBoxes::Error(QWidget* owner, const QString& caption, const QString& text) {
    Echo("error", caption, text);
    Show(QMessageBox::Critical, owner, caption, text);
}

void QtMessageBoxes::Warning(QWidget* owner, const QString& caption, const QString& text) {
    Echo("warning", caption, text);
    Show(QMessageBox::Warning, owner, caption, text);
}

}  // namespace quiremont
