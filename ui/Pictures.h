#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace quiremont {

// A PNG picture from the resources, such as ":/pictures/arrow-up.png"; empty when there
// is none. Decoded by libpng itself: Qt's image reader, even when told the format, first
// looks through every image plugin installed, which costs a start-up about as much as
// all its pictures together.
QPixmap ResourcePicture(const QString& path);
QIcon ResourceIcon(const QString& path);

// A PNG stream decoded the same way; a null image when it is not one or is damaged.
QImage DecodePng(const QByteArray& bytes);

}  // namespace quiremont
