#pragma once

#include <QFont>

#include <string>

class QWidget;

namespace quiremont {

// The windows' font: Tahoma, 11 pixels high. Debian's fonts-wine has a face with Tahoma's
// metrics outside fontconfig's search path; it is registered with the application on first
// use when present, unless it was registered with fontconfig before Qt read its fonts.
// Otherwise the desktop's sans face stands in, at the same pixel size.
QFont DefaultFont();

// The file of that face, whether it is there or not.
std::string DesignFontFile();

// Gives `window` the design font as its own, and while it lives makes it the
// application's too, so that the window's controls have it from the start: the
// window's font alone comes too late for the tab pages, which uic builds without a
// parent, and each of their controls would be laid out twice. The application's own
// font, which message boxes use, is put back at the end.
class DesignFontWhileBuilding {
public:
    explicit DesignFontWhileBuilding(QWidget& window);
    ~DesignFontWhileBuilding();
    DesignFontWhileBuilding(const DesignFontWhileBuilding&) = delete;
    DesignFontWhileBuilding& operator=(const DesignFontWhileBuilding&) = delete;

private:
    QFont previous_;
};

// Makes every label under `root` show its whole text: a label too small for its text in
// the font at hand grows away from its alignment, within its parent and its maximum
// width, and when that leaves no room its font shrinks until the text fits. A label
// showing a picture keeps its box.
void FitCaptions(QWidget& root);

}  // namespace quiremont
