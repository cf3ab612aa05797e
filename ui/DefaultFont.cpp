#include "ui/DefaultFont.h"

#include <QFile>
#include <QFontDatabase>

namespace quiremont {
namespace {

constexpr int kPixelSize = 11;
const char* const kDesignFamily = "Tahoma";
// The face's file, chosen by the build for the platform (ui/CMakeLists.txt); empty where
// the system has Tahoma itself, as Windows does.
const char* const kDesignFontFile = QUIREMONT_DESIGN_FONT_FILE;

bool HaveTahoma() {
    if (*kDesignFontFile == '\0') return true;
    return QFile::exists(kDesignFontFile) && QFontDatabase::addApplicationFont(kDesignFontFile) != -1;
}

}  // namespace

QFont DefaultFont() {
    static const bool haveTahoma = HaveTahoma();
    QFont font(haveTahoma ? QString(kDesignFamily) : QFont().family());
    if (!haveTahoma) font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kPixelSize);
    return font;
}

}  // namespace quiremont
