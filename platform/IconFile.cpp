/*
 * Reads an icon file in two independent steps. ReadIconDirectory turns the directory into entries
 * that view the caller's bytes, and DecodeIconBitmap turns the bytes of one bitmap image into ARGB
 * pixels. Decoding checks the header first, then that palette and colour rows fit the data, and
 * only then reads pixels, because the small helpers check no bounds themselves. Colours are filled
 * in a first pass; a second applies the mask where the image has no alpha of its own.
 */
#include "platform/IconFile.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace quiremont {
namespace {

constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::uint32_t kUncompressed = 0;
// Larger than any icon image; keeps a damaged header from asking for gigabytes.
constexpr std::int32_t kLargestSide = 1024;
constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// The caller must make sure that at + 1 lies inside the span.
std::uint16_t Word(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t DoubleWord(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// Bytes in one row of `width` pixels of `bits` each, padded to 4 bytes.
std::size_t RowBytes(std::int32_t width, int bits) {
    return (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
}

std::uint32_t Opaque(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return 0xFF000000u | std::uint32_t{red} << 16 | std::uint32_t{green} << 8 | blue;
}

struct BitmapHeader {
    std::size_t headerSize;
    std::int32_t width;
    std::int32_t height;  // of the image, half the header's
    int bits;
    std::size_t colours;  // in the palette
};

// Accepts only headers the decoder can handle. The limits on both sides also keep the later size
// calculations small.
std::optional<BitmapHeader> ReadHeader(std::span<const std::uint8_t> bitmap) {
    if (bitmap.size() < kInfoHeaderSize) return std::nullopt;
    const std::uint32_t headerSize = DoubleWord(bitmap, 0);
    const auto width = static_cast<std::int32_t>(DoubleWord(bitmap, 4));
    const auto doubleHeight = static_cast<std::int32_t>(DoubleWord(bitmap, 8));
    const int bits = Word(bitmap, 14);
    // A PNG stream fails here too: its first four bytes read as a header size of over a billion.
    if (headerSize < kInfoHeaderSize || headerSize > bitmap.size()) return std::nullopt;
    if (DoubleWord(bitmap, 16) != kUncompressed) return std::nullopt;
    if (width <= 0 || width > kLargestSide) return std::nullopt;
    // A stored height of 1 would halve to an image without rows. Negative heights, which mark
    // top-down bitmaps, are refused as well.
    if (doubleHeight <= 1 || doubleHeight > 2 * kLargestSide) return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        return std::nullopt;
    }
    std::size_t colours = 0;
    if (bits <= 8) {
        const std::uint32_t used = DoubleWord(bitmap, 32);
        // Zero means a full palette, so 16 colours at 4 bits. The cap of 256 is the most an 8-bit
        // index can reach.
        colours = used == 0 ? std::size_t{1} << bits : std::min<std::size_t>(used, 256);
    }
    return BitmapHeader{headerSize, width, doubleHeight / 2, bits, colours};
}

// The colour of pixel `x` of a row; palette indices are checked against the palette.
std::optional<std::uint32_t> Pixel(const BitmapHeader& header, const std::uint8_t* row, int x,
                                   std::span<const std::uint8_t> palette) {
    switch (header.bits) {
        case 32:
            // The bytes lie as blue, green, red, alpha, so read little-endian they already form
            // 0xAARRGGBB.
            return DoubleWord({row + 4 * x, 4}, 0);
        case 24:
            return Opaque(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
        case 16: {
            const std::uint16_t value = Word({row + 2 * x, 2}, 0);
            // Repeats the top bits in the low ones so that the full range is reached: 31 becomes
            // 255 and 16 becomes 132, where a plain shift would stop at 248.
            const auto widen = [](unsigned five) {
                return static_cast<std::uint8_t>(five << 3 | five >> 2);
            };
            return Opaque(widen(value >> 10 & 31), widen(value >> 5 & 31), widen(value & 31));
        }
        default: {
            const int perByte = 8 / header.bits;
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 and x = 1
            // by 0; at 1 bit, x = 0 shifts by 7.
            const int shift = 8 - header.bits * (x % perByte + 1);
            const std::size_t index = row[x / perByte] >> shift & ((1u << header.bits) - 1);
            // A palette may be shorter than the index range, and an index past its end would read
            // colour data or beyond.
            if (index >= header.colours) return std::nullopt;
            const std::uint8_t* colour = palette.data() + 4 * index;
            return Opaque(colour[2], colour[1], colour[0]);
        }
    }
}

}  // namespace

bool IconEntry::IsPng() const {
    return data.size() >= kPngSignature.size() &&
           std::equal(kPngSignature.begin(), kPngSignature.end(), data.begin());
}

std::vector<IconEntry> ReadIconDirectory(std::span<const std::uint8_t> file) {
    if (file.size() < kDirectorySize || Word(file, 0) != 0 || Word(file, 2) != 1) return {};
    const std::size_t count = Word(file, 4);
    std::vector<IconEntry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = kDirectorySize + i * kEntrySize;
        // Later entries lie further on still, so a cut-off directory ends the loop, while an entry
        // with bad data below is merely skipped.
        if (at + kEntrySize > file.size()) break;
        const std::size_t size = DoubleWord(file, at + 8);
        const std::size_t offset = DoubleWord(file, at + 12);
        // Testing the offset first keeps the subtraction from wrapping, and subtracting avoids a
        // sum of offset and size that could overflow.
        if (offset > file.size() || size > file.size() - offset || size == 0) continue;
        entries.push_back({file[at] == 0 ? 256 : file[at], file[at + 1] == 0 ? 256 : file[at + 1],
                           file.subspan(offset, size)});
    }
    return entries;
}

std::optional<IconPixels> DecodeIconBitmap(std::span<const std::uint8_t> bitmap) {
    const std::optional<BitmapHeader> header = ReadHeader(bitmap);
    if (!header) return std::nullopt;
    const std::size_t paletteBytes = 4 * header->colours;
    const std::size_t colourRow = RowBytes(header->width, header->bits);
    const std::size_t maskRow = RowBytes(header->width, 1);
    const std::size_t colourStart = header->headerSize + paletteBytes;
    const std::size_t maskStart = colourStart + colourRow * header->height;
    // This one check covers the palette and all colour rows, and keeps the subtraction below from
    // wrapping.
    if (maskStart > bitmap.size()) return std::nullopt;
    // Some writers leave the mask out: every pixel is then opaque.
    const bool hasMask = maskRow * header->height <= bitmap.size() - maskStart;
    const std::span<const std::uint8_t> palette = bitmap.subspan(header->headerSize, paletteBytes);

    IconPixels image{header->width, header->height, {}};
    image.argb.resize(static_cast<std::size_t>(header->width) * header->height);
    bool anyAlpha = false;
    for (std::int32_t y = 0; y < header->height; ++y) {
        // Rows are stored bottom up, so the top row, y = 0, is the last one in the data.
        const std::uint8_t* row =
            bitmap.data() + colourStart + colourRow * (header->height - 1 - y);
        for (std::int32_t x = 0; x < header->width; ++x) {
            const std::optional<std::uint32_t> pixel = Pixel(*header, row, x, palette);
            // One index outside the palette rejects the whole image, not just that pixel.
            if (!pixel) return std::nullopt;
            image.argb[static_cast<std::size_t>(y) * header->width + x] = *pixel;
            // Matters for 32-bit images only, as the other depths come out of Pixel opaque.
            anyAlpha = anyAlpha || (*pixel >> 24) != 0;
        }
    }
    // 32-bit images carry their own alpha; older ones, whose alpha is all zero, and
    // the others take their transparency from the mask.
    const bool useMask = header->bits != 32 || !anyAlpha;
    for (std::int32_t y = 0; useMask && y < header->height; ++y) {
        const std::uint8_t* mask =
            hasMask ? bitmap.data() + maskStart + maskRow * (header->height - 1 - y) : nullptr;
        for (std::int32_t x = 0; x < header->width; ++x) {
            std::uint32_t& pixel = image.argb[static_cast<std::size_t>(y) * header->width + x];
            // A set bit means transparent, the leftmost pixel in the highest bit: x = 10 is bit 5
            // of byte 1.
            const bool transparent = mask && (mask[x / 8] >> (7 - x % 8) & 1);
            // Transparent pixels lose their colour too. The others are forced opaque, which 32-bit
            // images with all-zero alpha need in order to be visible.
            pixel = transparent ? 0 : (pixel | 0xFF000000u);
        }
    }
    return image;
}

}  // namespace quiremont
