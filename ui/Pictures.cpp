#include "ui/Pictures.h"

#include <QImageReader>

namespace quiremont {

QPixmap ResourcePicture(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

}  // namespace quiremont
