#pragma once

#include <cstddef>
#include <filesystem>

namespace quiremont {

// The full path of the running executable (on Linux with links resolved). Throws
// SystemError.
std::filesystem::path RunningExecutablePath();

#ifdef _WIN32
// The same, asked for first in a buffer of `firstSize` characters, which grows until the
// path fits: RunningExecutablePath() starts at MAX_PATH, and a test starts smaller to see
// a path that does not fit come out whole.
std::filesystem::path RunningExecutablePath(std::size_t firstSize);
#endif

}  // namespace quiremont
