#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace quiremont {

// Makes the windows' pictures (the ":/pictures" resource, and the About window's own
// resource when it has one) available. The ui library is static, so the linker would
// otherwise drop the resource data that nothing names. Safe to call more than once.
void RegisterPictures();

// A PNG picture from the resources, such as ":/pictures/arrow-up.png"; empty when there
// is none. Read as PNG by name: a reader left to guess the format first loads every
// image plugin installed, which costs a start-up more than all its pictures together.
QPixmap ResourcePicture(const QString& path);
QIcon ResourceIcon(const QString& path);

}  // namespace quiremont
