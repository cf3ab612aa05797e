#pragma once

class QWidget;

namespace quiremont {

// Makes `window` a window of the one size it has now: its size limits are that size (on
// Wayland the compositor hears them as set_min_size = set_max_size), its title bar
// offers no maximize button where the decoration asks the window (X11 window managers,
// KWin, the decorations Qt draws itself on weston and GNOME), and a maximized or full
// screen state it is put in anyway (the compositor's key, a double click on a title bar
// that draws the button regardless) is undone at once, so that the layout never sits in
// the corner of a larger window.
void KeepAtItsSize(QWidget& window);

}  // namespace quiremont
