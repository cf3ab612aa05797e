#pragma once

#include <QApplication>
#include <memory>

namespace quiremont {

// Creates the application object. Without a display to reach (no graphical session, or
// a DISPLAY that cannot be reached) Qt would write a page about its platform plugins and
// abort, leaving a core dump and an author who cannot tell what went wrong; instead the
// program says in one line that it needs a graphical session and ends with status 1.
// When Qt could not find its platform plugin for the session that is there (an install
// without qt6-wayland on a Wayland desktop), the line says that, and what to install.
// Qt's messages while it sets up its platform are held back for that, and go out as Qt
// would have written them once it is set up. `argc` and `argv` must outlive the object.
std::unique_ptr<QApplication> OpenGraphicalSession(int& argc, char** argv);

}  // namespace quiremont
