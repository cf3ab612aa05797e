#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quiremont {

// The whole of a small file, such as a picture. Throws FileOpenError when the file
// cannot be opened or read, a folder included. Answers nothing, having read nothing,
// when it is not a regular file (a FIFO, a device) or holds more than `largest` bytes.
std::optional<std::vector<std::uint8_t>> ReadSmallFile(const std::string& name,
                                                       std::uint64_t largest);

}  // namespace quiremont
