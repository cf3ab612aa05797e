#include "ui/ErrorReport.h"

#include <QApplication>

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

void ErrorReport::Show(const std::string& text) noexcept {
    try {
        boxes_.Error(QApplication::activeWindow(), QApplication::applicationName(),
                     QString::fromStdString(WithFullStop(text)));
    } catch (...) {
        // Nothing is left to report with; the event loop must still not see it.
    }
}

}  // namespace quiremont
