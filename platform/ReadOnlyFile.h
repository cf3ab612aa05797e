#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>

namespace quiremont {

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using ReadOnlyFile = std::unique_ptr<std::FILE, CloseFile>;

// Opens a file to read its bytes through the C library; null when it cannot be opened.
// The price list is read this way rather than with a C++ stream, whose first use sets
// up the standard library's locales: more time at start-up than the reading itself.
ReadOnlyFile OpenReadOnly(const std::filesystem::path& file);

}  // namespace quiremont
