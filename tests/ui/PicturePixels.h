#pragma once

#include <QColorSpace>
#include <QImage>

namespace quiremont {

// An image's pixels alone, for comparing pictures however they were read: Qt's reader
// also tags its image with the file's colour space.
inline QImage PicturePixels(const QImage& image) {
    QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    pixels.setColorSpace(QColorSpace());
    return pixels;
}

}  // namespace quiremont
