#pragma once

#include <filesystem>

namespace quiremont {

// The full path of the running executable (on Linux with links resolved). Throws
// SystemError.
std::filesystem::path RunningExecutablePath();

}  // namespace quiremont
