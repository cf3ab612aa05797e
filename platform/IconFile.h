#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quiremont {

// Windows icon files (.ico), read without an image library: the directory, and the
// bitmap images in it. Images stored as PNG streams are left to a PNG decoder.
//
// Layout, all numbers little-endian:
//   directory  reserved 0 (2), type 1 (2), count (2), then `count` entries of 16 bytes:
//              width, height (1 each, 0 meaning 256), colours, reserved (1 each),
//              planes, bits a pixel (2 each), size and offset of the image (4 each)
//   bitmap     a BITMAPINFOHEADER whose height is twice the image's, the palette for
//              1, 4 and 8 bits a pixel, the colour rows, then a 1-bit transparency mask;
//              rows run bottom up, each padded to 4 bytes

struct IconEntry {
    int width = 0;
    int height = 0;
    std::span<const std::uint8_t> data;

    bool IsPng() const;
};

// The images the directory lists, in its order; their data lies in `file`, which must
// outlive them. An entry whose data lies outside the file is left out; bytes that are
// not an icon file give none.
std::vector<IconEntry> ReadIconDirectory(std::span<const std::uint8_t> file);

// A decoded image: rows top first, each pixel 0xAARRGGBB, alpha not premultiplied.
struct IconPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

// Decodes a bitmap image of 1, 4, 8, 16, 24 or 32 bits a pixel, uncompressed; nothing
// for a PNG stream, another kind of bitmap, or one cut short.
std::optional<IconPixels> DecodeIconBitmap(std::span<const std::uint8_t> bitmap);

}  // namespace quiremont
