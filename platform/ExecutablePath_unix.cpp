/*
 * Finds the running program by reading the /proc/self/exe link, and turns a failure into a
 * SystemError.
 */
#include "platform/ExecutablePath.h"

#include <system_error>

#include "platform/SystemError.h"

namespace quiremont {

std::filesystem::path RunningExecutablePath() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) throw SystemError(error.value());
    return path;
}

}  // namespace quiremont
