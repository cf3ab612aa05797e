#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/ExecutablePath.h"
#include "platform/SystemError.h"

namespace quiremont {
namespace {

// A Windows path, long-path prefix included, has at most 32,767 characters.
constexpr std::size_t kLongestPath = 32768;

}  // namespace

std::filesystem::path RunningExecutablePath() { return RunningExecutablePath(MAX_PATH); }

// GetModuleFileNameW cuts the path to the buffer and says only that it did, so the buffer
// grows until the path fits.
std::filesystem::path RunningExecutablePath(std::size_t firstSize) {
    std::wstring buffer(std::max<std::size_t>(firstSize, 1), L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) throw SystemError(static_cast<int>(GetLastError()));
        if (length < buffer.size()) {
            buffer.resize(length);
            return std::filesystem::path(buffer);
        }
        if (buffer.size() >= kLongestPath) throw SystemError(ERROR_INSUFFICIENT_BUFFER);
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace quiremont
