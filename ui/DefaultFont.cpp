#include "ui/DefaultFont.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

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

// Letters hinted to the pixels of the unscaled size and then drawn scaled sit unevenly, so
// on a scaled screen Qt itself leaves hinting out (fontconfig's engine, DirectWrite's);
// the FreeType engine on Windows would hint fully.
bool AnyScreenScaled() {
    const auto screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [](const QScreen* screen) { return screen->devicePixelRatio() != 1; });
}

}  // namespace

QFont DefaultFont() {
    static const bool haveTahoma = HaveTahoma();
    QFont font(haveTahoma ? QString(kDesignFamily) : QFont().family());
    if (!haveTahoma) font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kPixelSize);
    if (AnyScreenScaled()) font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}  // namespace quiremont
