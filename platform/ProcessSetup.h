#pragma once

namespace quiremont {

// What the process needs before Qt starts, where the platform needs anything:
//   - Linux: a reader of stderr that has gone away (a closed pipe, a restarted journal)
//     must not end the program before its message box, so SIGPIPE is ignored; and with no
//     session bus to join, Qt's D-Bus library would launch one (dbus-launch --autolaunch),
//     which starts a daemon and writes under ~/.dbus, so a session without a bus is told
//     there is none. A desktop session always names its bus and is left as it is.
//   - Windows: nothing; it has neither signal nor session bus.
void SetUpProcess();

}  // namespace quiremont
