#include "platform/StandardStreams.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

namespace quiremont {
namespace {

bool Identify(HANDLE handle, BY_HANDLE_FILE_INFORMATION& identity) {
    return handle != INVALID_HANDLE_VALUE && handle != nullptr &&
           GetFileInformationByHandle(handle, &identity) != 0;
}

}  // namespace

void UseBinaryStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

bool StandardOutputIsFile(const std::filesystem::path& file) {
    BY_HANDLE_FILE_INFORMATION output{};
    if (!Identify(GetStdHandle(STD_OUTPUT_HANDLE), output)) return false;
    // Opened for no access at all, only to be identified; a folder needs backup semantics.
    const HANDLE named =
        CreateFileW(file.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION identity{};
    const bool identified = Identify(named, identity);
    if (named != INVALID_HANDLE_VALUE) CloseHandle(named);
    return identified && output.dwVolumeSerialNumber == identity.dwVolumeSerialNumber &&
           output.nFileIndexHigh == identity.nFileIndexHigh &&
           output.nFileIndexLow == identity.nFileIndexLow;
}

}  // namespace quiremont
