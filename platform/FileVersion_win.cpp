/*
 * Loads an executable's version resource into a buffer, looks up its fixed block and formats the
 * four file version numbers stored there. A failed step ends in ThrowLastError, which turns the
 * thread's last error into a SystemError.
 */
#include <windows.h>

#include <vector>

#include "platform/ExecutablePath.h"
#include "platform/FileVersion.h"
#include "platform/SystemError.h"

namespace quiremont {
namespace {

// VerQueryValueW may fail without setting the last error; the block it misses is then
// the resource's.
[[noreturn]] void ThrowLastError(DWORD otherwise = ERROR_RESOURCE_DATA_NOT_FOUND) {
    const DWORD code = GetLastError();
    throw SystemError(static_cast<int>(code != ERROR_SUCCESS ? code : otherwise));
}

}  // namespace

std::string ReadFileVersion(const std::filesystem::path& executable) {
    const std::wstring name = executable.wstring();
    DWORD unused = 0;
    SetLastError(ERROR_SUCCESS);
    const DWORD size = GetFileVersionInfoSizeW(name.c_str(), &unused);
    if (size == 0) ThrowLastError();
    std::vector<char> information(size);
    if (!GetFileVersionInfoW(name.c_str(), 0, size, information.data())) ThrowLastError();
    void* block = nullptr;
    UINT blockSize = 0;
    // Cleared again so that a code left by the calls above is not reported for a failed lookup or
    // a block that is too short.
    SetLastError(ERROR_SUCCESS);
    if (!VerQueryValueW(information.data(), L"\\", &block, &blockSize) ||
        blockSize < sizeof(VS_FIXEDFILEINFO)) {
        ThrowLastError();
    }
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(block);
    return std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
           std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
           std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
           std::to_string(LOWORD(fixed->dwFileVersionLS));
}

std::string ReadFileVersion() { return ReadFileVersion(RunningExecutablePath()); }

}  // namespace quiremont
