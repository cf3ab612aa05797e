/*
 * Opens in binary mode, passing the path's native bytes unchanged.
 */
#include "platform/ReadOnlyFile.h"

namespace quiremont {

ReadOnlyFile OpenReadOnly(const std::filesystem::path& file) {
    return ReadOnlyFile(std::fopen(file.c_str(), "rb"));
}

}  // namespace quiremont
