#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace quiremont {

// A PNG picture of the windows' own, from the resources, such as
// ":/pictures/arrow-up.png"; empty when there is none. Its format is named: left to guess
// it, Qt's image reader would load every image-format plugin installed first, which
// costs the start-up more than all the pictures together. Each picture is decoded once,
// while Qt's pixmap cache keeps it.
QPixmap ResourcePicture(const QString& path);

// The program's icon from the resources, in the sizes window managers use; the window
// icon of every window.
QIcon ProgramIcon();

}  // namespace quiremont
