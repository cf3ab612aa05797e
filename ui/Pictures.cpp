#include "ui/Pictures.h"

#include <png.h>

#include <QFile>
#include <QPixmapCache>
#include <QtGlobal>

#include <cstddef>

namespace quiremont {
namespace {

// Far beyond any picture or icon image; a damaged header cannot ask for gigabytes.
constexpr png_uint_32 kLargestPngSide = 4096;

}  // namespace

QImage DecodePng(const QByteArray& bytes) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.constData(),
                                          static_cast<std::size_t>(bytes.size()))) {
        return {};
    }
    if (png.width > kLargestPngSide || png.height > kLargestPngSide) {
        png_image_free(&png);
        return {};
    }
    // QImage's ARGB32 keeps each pixel as one native-endian 32-bit word.
    png.format = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    QImage image(static_cast<int>(png.width), static_cast<int>(png.height), QImage::Format_ARGB32);
    if (image.isNull() ||
        !png_image_finish_read(&png, nullptr, image.bits(), image.bytesPerLine(), nullptr)) {
        png_image_free(&png);
        return {};
    }
    return image;
}

QPixmap ResourcePicture(const QString& path) {
    QPixmap picture;
    if (QPixmapCache::find(path, &picture)) return picture;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return picture;
    picture = QPixmap::fromImage(DecodePng(file.readAll()));
    if (!picture.isNull()) QPixmapCache::insert(path, picture);
    return picture;
}

QIcon ResourceIcon(const QString& path) { return QIcon(ResourcePicture(path)); }

}  // namespace quiremont
