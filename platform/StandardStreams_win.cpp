#include "platform/StandardStreams.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace quiremont {
namespace {

bool Identify(HANDLE handle, FILE_ID_INFO& identity) {
    return handle != INVALID_HANDLE_VALUE && handle != nullptr &&
           GetFileInformationByHandleEx(handle, FileIdInfo, &identity, sizeof identity) != 0;
}

}  // namespace

void UseBinaryStandardStreams() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
}

bool StandardOutputIsFile(const std::filesystem::path& file) {
    FILE_ID_INFO output{};
    if (!Identify(GetStdHandle(STD_OUTPUT_HANDLE), output)) return false;
    // Opened for no access at all, only to be identified; a folder needs backup semantics.
    const HANDLE named = CreateFileW(file.c_str(), 0,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    FILE_ID_INFO identity{};
    const bool identified = Identify(named, identity);
    if (named != INVALID_HANDLE_VALUE) CloseHandle(named);
    if (!identified) return false;
    // Wine gives a handle that the Unix shell opened the file's id (its inode) but no
    // volume; such a handle is taken to be on the named file's volume. (GetFileInformation-
    // ByHandle fails on it outright.)
    const bool sameVolume = output.VolumeSerialNumber == identity.VolumeSerialNumber ||
                            output.VolumeSerialNumber == 0;
    return sameVolume && std::memcmp(&output.FileId, &identity.FileId, sizeof output.FileId) == 0;
}

}  // namespace quiremont
