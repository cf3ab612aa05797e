#include "ui/Pictures.h"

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

}  // namespace quiremont
