#pragma once

#include <QFont>

namespace quiremont {

// The windows' font: Tahoma, 11 pixels high. Windows has it. On Linux, Debian's fonts-wine
// has a face with Tahoma's metrics outside fontconfig's search path; it is registered with
// the application on first use when present. Otherwise the desktop's sans face stands in,
// at the same pixel size. Where a screen is scaled, the font is drawn unhinted.
QFont DefaultFont();

}  // namespace quiremont
