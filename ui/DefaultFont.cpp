#include "ui/DefaultFont.h"

#include <QFile>
#include <QFontDatabase>

namespace quiremont {
namespace {

constexpr int kPixelSize = 11;
const char* const kDesignFamily = "Tahoma";
// Only the regular face: the package's bold face draws strokes no heavier than the
// regular one, so bold captions would not stand out. Without it Qt emboldens the regular.
const char* const kDesignFontFile = "/usr/share/wine/fonts/tahoma.ttf";

}  // namespace

QFont DefaultFont() {
    static const bool haveTahoma =
        QFile::exists(kDesignFontFile) && QFontDatabase::addApplicationFont(kDesignFontFile) != -1;
    QFont font(haveTahoma ? QString(kDesignFamily) : QFont().family());
    if (!haveTahoma) font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kPixelSize);
    return font;
}

}  // namespace quiremont
