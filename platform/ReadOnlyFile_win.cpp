#include "platform/ReadOnlyFile.h"

namespace quiremont {

// The path's own UTF-16, so that any name opens, not only those of the ANSI code page.
ReadOnlyFile OpenReadOnly(const std::filesystem::path& file) {
    return ReadOnlyFile(_wfopen(file.c_str(), L"rb"));
}

}  // namespace quiremont
