#include <windows.h>

#include <memory>

#include "platform/SystemError.h"
#include "platform/WideText_win.h"

namespace quiremont {
namespace {

// The system's message for a Windows error code, in the user's language, without the
// line break that Windows ends it with; empty for a code Windows has no message for.
std::string WindowsMessage(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    const std::unique_ptr<wchar_t, decltype(&LocalFree)> owned(text, &LocalFree);
    std::wstring_view message(text, length);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L' ')) {
        message.remove_suffix(1);
    }
    return Utf8FromWide(message);
}

}  // namespace

SystemError::SystemError(int code)
    : std::runtime_error("System Error.  Code: " + std::to_string(code) + ".\n" +
                         WindowsMessage(static_cast<DWORD>(code))),
      code_(code) {}

}  // namespace quiremont
