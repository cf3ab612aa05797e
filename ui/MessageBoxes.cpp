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

}  // namespace

void QtMessageBoxes::Error(QWidget* owner, const QString& caption, const QString& text) {
    Echo("error", caption, text);
    QMessageBox::critical(owner, caption, text);
}

void QtMessageBoxes::Warning(QWidget* owner, const QString& caption, const QString& text) {
    Echo("warning", caption, text);
    QMessageBox::warning(owner, caption, text);
}

}  // namespace quiremont
