#include "ui/DefaultFont.h"

#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QLabel>

namespace quiremont {
namespace {

constexpr int kPixelSize = 11;
constexpr int kSmallestPixelSize = 7;
const char* const kWineFonts = "/usr/share/wine/fonts/";

// Only the regular face: the package's bold face draws strokes no heavier than the
// regular one, so bold captions would not stand out. Without it Qt emboldens the
// regular face.
bool RegisterTahoma() {
    const QString path = QString(kWineFonts) + "tahoma.ttf";
    return QFile::exists(path) && QFontDatabase::addApplicationFont(path) != -1;
}

void Widen(QLabel& label, int needed) {
    // Inside the parent's frame, with a pixel to spare on each side.
    const QWidget* parent = label.parentWidget();
    const QRect room = parent ? parent->contentsRect().adjusted(1, 0, -1, 0) : label.geometry();
    QRect box = label.geometry();
    if (label.alignment() & Qt::AlignRight) {
        box.setLeft(std::max(room.left(), box.right() + 1 - needed));
    } else {
        box.setRight(std::min(room.right(), box.left() + needed - 1));
    }
    label.setGeometry(box);
}

// The room a label's text needs. Labels of the same text and font need the same, and
// the three pages repeat each other's, so each is measured once.
class NeededSizes {
public:
    QSize Of(const QLabel& label) {
        const QString key =
            label.text() + QChar(0) + label.font().key() + QChar(0) +
            QString::number(label.margin()) + ',' + QString::number(label.indent()) + ',' +
            QString::number(label.frameWidth()) + ',' + QString::number(int(label.alignment())) +
            ',' + QString::number(label.wordWrap()) + ',' +
            QString::number(int(label.textFormat()));
        const auto known = sizes_.constFind(key);
        if (known != sizes_.constEnd()) return *known;
        return *sizes_.insert(key, label.sizeHint());
    }

private:
    QHash<QString, QSize> sizes_;
};

void Fit(QLabel& label, NeededSizes& sizes) {
    const QSize needed = sizes.Of(label);
    if (needed.height() > label.height()) label.resize(label.width(), needed.height());
    const int width = std::min(needed.width(), label.maximumWidth());
    if (width > label.width()) Widen(label, width);
    if (needed.width() <= label.width()) return;
    QFont font = label.font();
    while (label.sizeHint().width() > label.width() && font.pixelSize() > kSmallestPixelSize) {
        font.setPixelSize(font.pixelSize() - 1);
        label.setFont(font);
    }
}

}  // namespace

QFont DefaultFont() {
    static const bool haveTahoma = RegisterTahoma();
    QFont font(haveTahoma ? QStringLiteral("Tahoma") : QFont().family());
    if (!haveTahoma) font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kPixelSize);
    return font;
}

void FitCaptions(QWidget& root) {
    NeededSizes sizes;
    for (QLabel* label : root.findChildren<QLabel*>()) Fit(*label, sizes);
}

}  // namespace quiremont
