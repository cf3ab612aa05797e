#include "ui/DefaultFont.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QLabel>
#include <QMovie>
#include <QPicture>

#include <algorithm>

namespace quiremont {
namespace {

constexpr int kPixelSize = 11;
constexpr int kSmallestPixelSize = 7;
const char* const kDesignFamily = "Tahoma";

// Registered early by whoever reads fontconfig's configuration ahead of Qt, then Qt
// finds the family among the others; otherwise it is registered with Qt here.
bool RegisterTahoma() {
    const QString path = QString::fromStdString(DesignFontFile());
    if (!QFile::exists(path)) return false;
    return QFontDatabase::families().contains(QLatin1String(kDesignFamily)) ||
           QFontDatabase::addApplicationFont(path) != -1;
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

// Fits labels one by one. Labels of the same text and font in the same room come out
// the same, and the three pages repeat each other's, so each is measured only once.
class CaptionFitter {
public:
    void Fit(QLabel& label) {
        if (ShowsAPicture(label)) return;  // drawn into the box it was given
        const QString key = KeyOf(label);
        const QSize needed = Needed(label, key);
        if (needed.height() > label.height()) label.resize(label.width(), needed.height());
        const int width = std::min(needed.width(), label.maximumWidth());
        if (width > label.width()) Widen(label, width);
        if (needed.width() > label.width()) {
            Shrink(label, key + '@' + QString::number(label.width()));
        }
    }

private:
    static QString KeyOf(const QLabel& label) {
        const QMargins contents = label.contentsMargins();
        const int shape[] = {label.margin(),         label.indent(),        label.frameWidth(),
                             int(label.alignment()), int(label.wordWrap()), int(label.textFormat()),
                             label.maximumWidth(),   contents.left(),       contents.top(),
                             contents.right(),       contents.bottom()};
        QString key = label.text() + QChar(0) + label.font().key();
        for (const int value : shape) key += ',' + QString::number(value);
        return key;
    }

    QSize Needed(const QLabel& label, const QString& key) {
        // A label styled on its own is measured for itself.
        if (!label.styleSheet().isEmpty()) return label.sizeHint();
        const auto known = needed_.constFind(key);
        return known != needed_.constEnd() ? *known : *needed_.insert(key, label.sizeHint());
    }

    static bool ShowsAPicture(const QLabel& label) {
        return !label.pixmap().isNull() || !label.picture().isNull() || label.movie() != nullptr;
    }

    // Shrinks the font until the text fits or the font is as small as it may get. Every
    // size tried loads a font of its own, so the first try is the size at which the text
    // would just fit if its width shrank in step with the font. The margins do not
    // shrink, so that size errs large, and it is stepped down from there.
    void Shrink(QLabel& label, const QString& key) {
        QFont font = label.font();
        if (const auto known = shrunk_.constFind(key); known != shrunk_.constEnd()) {
            font.setPixelSize(*known);
            label.setFont(font);
            return;
        }
        if (font.pixelSize() > kSmallestPixelSize) {
            const int needed = std::max(1, label.sizeHint().width());
            font.setPixelSize(std::clamp(font.pixelSize() * label.width() / needed,
                                         kSmallestPixelSize, font.pixelSize()));
            label.setFont(font);
        }
        while (label.sizeHint().width() > label.width() && font.pixelSize() > kSmallestPixelSize) {
            font.setPixelSize(font.pixelSize() - 1);
            label.setFont(font);
        }
        shrunk_.insert(key, font.pixelSize());
    }

    QHash<QString, QSize> needed_;
    QHash<QString, int> shrunk_;
};

}  // namespace

std::string DesignFontFile() {
    // Only the regular face: the package's bold face draws strokes no heavier than the
    // regular one, so bold captions would not stand out. Without it Qt emboldens the
    // regular face.
    return "/usr/share/wine/fonts/tahoma.ttf";
}

QFont DefaultFont() {
    static const bool haveTahoma = RegisterTahoma();
    QFont font(haveTahoma ? QString(kDesignFamily) : QFont().family());
    if (!haveTahoma) font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kPixelSize);
    return font;
}

DesignFontWhileBuilding::DesignFontWhileBuilding(QWidget& window)
    : previous_(QApplication::font()) {
    const QFont design = DefaultFont();
    window.setFont(design);
    QApplication::setFont(design);
}

DesignFontWhileBuilding::~DesignFontWhileBuilding() { QApplication::setFont(previous_); }

void FitCaptions(QWidget& root) {
    CaptionFitter fitter;
    for (QLabel* label : root.findChildren<QLabel*>()) fitter.Fit(*label);
}

}  // namespace quiremont
