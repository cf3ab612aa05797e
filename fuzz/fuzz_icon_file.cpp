// Arbitrary bytes as an icon file: its directory read, and every image in it decoded.
// Besides "no crash, leak or undefined behaviour": every image listed lies inside the
// file, and a decoded image has exactly one pixel for each place in it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>

#include "platform/IconFile.h"

namespace {

void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    for (const quiremont::IconEntry& entry : quiremont::ReadIconDirectory(file)) {
        Check(entry.data.data() >= data && entry.data.data() + entry.data.size() <= data + size,
              "an image lies outside the file");
        Check(entry.width >= 1 && entry.width <= 256 && entry.height >= 1 && entry.height <= 256,
              "a directory size outside 1 to 256");
        const std::optional<quiremont::IconPixels> pixels = quiremont::DecodeIconBitmap(entry.data);
        if (!pixels) continue;
        Check(pixels->width > 0 && pixels->height > 0, "an empty image decoded");
        Check(pixels->argb.size() == static_cast<std::size_t>(pixels->width) *
                                         static_cast<std::size_t>(pixels->height),
              "pixels do not fill the image");
    }
    return 0;
}
