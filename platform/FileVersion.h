#pragma once

#include <filesystem>
#include <string>

namespace quiremont {

// "major.minor.release.build" of an executable's file version, e.g. "0.5.1.0": on Windows
// from its VERSIONINFO resource, on Linux from the record the build writes into the ELF
// file (ElfVersionRecord.h). Throws SystemError with the platform's code when the file
// cannot be read or carries no version.
std::string ReadFileVersion(const std::filesystem::path& executable);

// The same for the running executable. Throws SystemError.
std::string ReadFileVersion();

}  // namespace quiremont
