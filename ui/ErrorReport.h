#pragma once

#include <string>

#include "ui/MessageBoxes.h"

namespace quiremont {

// The one rule by which an error raised inside a creation or event handler reaches the
// user: caught at the handler's boundary, shown in an error box captioned with the
// application title and owned by the active window; then the program goes on. No
// exception ever crosses Qt's event loop. When Qt reports no active window, the modal
// window being shown owns the box, or else `window` while it is shown, so that the box
// is centred on it.
// The title is QCoreApplication::applicationName(), not the display name: on X11 Qt adds
// a display name to every window title, which would change the boxes' captions.
class ErrorReport {
public:
    explicit ErrorReport(MessageBoxes& boxes, QWidget* window = nullptr)
        : boxes_(boxes), window_(window) {}

    // Runs `handler`; whatever it throws is reported. Returns false when it threw.
    template <typename Handler>
    bool Guard(Handler&& handler) noexcept {
        try {
            handler();
            return true;
        } catch (...) {
            ReportCurrentException();
            return false;
        }
    }

    // Reports the exception being handled; call only from inside a catch block.
    void ReportCurrentException() noexcept;

    // The text as the box shows it: a final "." added when the last character's code is
    // above that of "." (so "Range check error" gains one and "... found." does not).
    static std::string WithFullStop(std::string text);

private:
    void Show(const std::string& text) noexcept;
    QWidget* Owner() const;

    MessageBoxes& boxes_;
    QWidget* window_;
};

}  // namespace quiremont
