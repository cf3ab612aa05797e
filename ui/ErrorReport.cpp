#include "ui/ErrorReport.h"

#include <QApplication>
#include <QWidget>

#include <exception>

namespace quiremont {

std::string ErrorReport::WithFullStop(std::string text) {
    // Bytes of a multi-byte UTF-8 character are all above 46, like the character itself.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    return text;
}

void ErrorReport::ReportCurrentException() noexcept {
    try {
        throw;
    } catch (const std::exception& error) {
        Show(error.what());
    } catch (...) {
        Show("Unknown error");
    }
}

QWidget* ErrorReport::Owner() const {
    if (QWidget* active = QApplication::activeWindow()) return active;
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return window_ != nullptr && window_->isVisible() ? window_ : nullptr;
}

void ErrorReport::Show(const std::string& text) noexcept {
    try {
        boxes_.Error(Owner(), QApplication::applicationName(),
                     QString::fromStdString(WithFullStop(text)));
    } catch (...) {
        // Nothing is left to report with; the event loop must still not see it.
    }
}

}  // namespace quiremont
