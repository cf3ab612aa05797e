/*
 * Compares device and inode together, since an inode number is unique only within its device; stat
 * follows symbolic links, so a link matches its target.
 */
#include "platform/StandardStreams.h"

#include <sys/stat.h>
#include <unistd.h>

namespace quiremont {

void UseBinaryStandardStreams() {}

bool StandardOutputIsFile(const std::filesystem::path& file) {
    struct stat output {};
    struct stat named {};
    if (fstat(STDOUT_FILENO, &output) != 0 || stat(file.c_str(), &named) != 0) return false;
    return output.st_dev == named.st_dev && output.st_ino == named.st_ino;
}

}  // namespace quiremont
