#pragma once

#include <QFont>

class QWidget;

namespace quiremont {

// The windows' font: Tahoma, 11 pixels high. Debian's fonts-wine has a face with Tahoma's
// metrics outside fontconfig's search path; it is registered with the application on first
// use when present. Otherwise the desktop's sans face stands in, at the same pixel size.
QFont DefaultFont();

// Makes every label under `root` show its whole text: a label too small for its text in
// the font at hand grows away from its alignment, within its parent and its maximum
// width, and when that leaves no room its font shrinks until the text fits. A label
// showing a picture keeps its box.
void FitCaptions(QWidget& root);

}  // namespace quiremont
