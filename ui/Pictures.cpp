#include "ui/Pictures.h"

#include <QImageReader>
#include <QPixmapCache>
#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterResources() {
    Q_INIT_RESOURCE(pictures);
#ifdef QUIREMONT_HAS_ABOUT_RESOURCES
    Q_INIT_RESOURCE(about);
#endif
}

namespace quiremont {

void RegisterPictures() {
    static const bool registered = (RegisterResources(), true);
    (void)registered;
}

QPixmap ResourcePicture(const QString& path) {
    RegisterPictures();
    QPixmap picture;
    if (QPixmapCache::find(path, &picture)) return picture;
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    picture = QPixmap::fromImage(reader.read());
    if (!picture.isNull()) QPixmapCache::insert(path, picture);
    return picture;
}

QIcon ResourceIcon(const QString& path) { return QIcon(ResourcePicture(path)); }

}  // namespace quiremont
