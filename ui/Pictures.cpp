#include "ui/Pictures.h"

#include <QImageReader>
#include <QPixmapCache>

namespace quiremont {
namespace {

// Window managers show window icons at 16 to 64 pixels. A larger image would be sent
// to the X server with the main window, which costs its start-up about 10 ms.
constexpr int kLargestWindowIcon = 64;

}  // namespace

QPixmap ResourcePicture(const QString& path) {
    // Every spin control draws the same two arrows.
    QPixmap picture;
    if (QPixmapCache::find(path, &picture)) return picture;
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    picture = QPixmap::fromImage(reader.read());
    QPixmapCache::insert(path, picture);
    return picture;
}

QIcon ProgramIcon() {
    QIcon icon;
    QImageReader reader(QStringLiteral(":/about/Project1.ico"), "ico");
    reader.setAutoDetectImageFormat(false);  // see ResourcePicture
    for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i) {
        if (reader.size().width() <= kLargestWindowIcon) {
            icon.addPixmap(QPixmap::fromImage(reader.read()));
        }
    }
    return icon;
}

}  // namespace quiremont
