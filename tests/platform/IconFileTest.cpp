/*
 * Tests the splitting of icon files into images and the decoding of their bitmaps into ARGB
 * pixels, on bytes built here field by field. Bitmap makes one image and IconFile puts a directory
 * in front of several; the results go to DecodeIconBitmap and ReadIconDirectory, each tested alone
 * and then together. Most bitmaps are 2 by 2 pixels with the same mask, so expected values can be
 * worked out by hand. The last test runs both steps on the program's real icon.
 */
#include "platform/IconFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quiremont {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, as icon files store numbers: 0x1234 becomes 34 12. Bits above the lowest 16 are
// dropped.
void PutWord(Bytes& bytes, unsigned value) {
    bytes.push_back(value & 0xFF);
    bytes.push_back(value >> 8 & 0xFF);
}

// The low word goes first, so a palette colour 0x00RRGGBB lands in the file as blue, green, red,
// zero.
void PutDoubleWord(Bytes& bytes, std::uint32_t value) {
    PutWord(bytes, value & 0xFFFF);
    PutWord(bytes, value >> 16);
}

// A bitmap image as icon files hold it. `rows` are the colour rows and `mask` the mask
// rows, each bottom up and already padded to 4 bytes.
Bytes Bitmap(int width, int height, int bits, const std::vector<std::uint32_t>& palette,
             const Bytes& rows, const Bytes& mask, std::uint32_t compression = 0) {
    Bytes bitmap;
    PutDoubleWord(bitmap, 40);
    PutDoubleWord(bitmap, width);
    // The height field counts the colour rows and the mask rows together, so an image 2 pixels
    // high says 4. It says so even when `mask` is empty.
    PutDoubleWord(bitmap, 2 * height);
    PutWord(bitmap, 1);
    PutWord(bitmap, bits);
    PutDoubleWord(bitmap, compression);
    for (int i = 0; i < 3; ++i) PutDoubleWord(bitmap, 0);  // image size, resolutions
    // The number of palette entries that follow. It is written out even when it is below what the
    // bit depth allows, so the colour rows start right after the given entries.
    PutDoubleWord(bitmap, static_cast<std::uint32_t>(palette.size()));
    PutDoubleWord(bitmap, 0);
    for (const std::uint32_t colour : palette) PutDoubleWord(bitmap, colour);  // 0x00RRGGBB
    bitmap.insert(bitmap.end(), rows.begin(), rows.end());
    bitmap.insert(bitmap.end(), mask.begin(), mask.end());
    return bitmap;
}

// Two rows of 2 pixels: the mask of the bottom row hides its right pixel.
const Bytes kMask2x2 = {0x40, 0, 0, 0, 0x00, 0, 0, 0};

struct DecodeCase {
    const char* name;
    Bytes bitmap;
    // Each value is 0xAARRGGBB. A pixel hidden by the mask is expected as 0x00000000, with its
    // colour cleared too.
    std::vector<std::uint32_t> expected;  // top row first
};

class DecodeIconBitmapTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeIconBitmapTest, GivesThePixelsTopRowFirst) {
    const std::optional<IconPixels> pixels = DecodeIconBitmap(GetParam().bitmap);
    // Stops the test here on a failed decode, since the lines below dereference the optional.
    ASSERT_TRUE(pixels.has_value());
    EXPECT_EQ(pixels->width, 2);
    EXPECT_EQ(pixels->height, 2);
    EXPECT_THAT(pixels->argb, testing::ElementsAreArray(GetParam().expected));
}

// Indices 1, 2 and 3 are red, green and blue. In the four-bit case the bottom byte 0x12 is
// therefore red on the left, from the high half, and green on the right, which the mask hides; the
// top byte 0x30 is blue, then black.
const std::vector<std::uint32_t> kPalette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};

// For 5-bit channels the range is stretched to 8 bits: 31 becomes 0xFF and 16 becomes 0x84, not
// 0x80 as a plain shift would give. The 24-bit rows hold 6 bytes of pixels and 2 of padding.
INSTANTIATE_TEST_SUITE_P(
    EachDepth, DecodeIconBitmapTest,
    testing::Values(
        // Bottom row stored first: black, white (hidden); top row: white, black.
        DecodeCase{"OneBit",
                   Bitmap(2, 2, 1, {0x000000, 0xFFFFFF}, {0x40, 0, 0, 0, 0x80, 0, 0, 0}, kMask2x2),
                   {0xFFFFFFFF, 0xFF000000, 0xFF000000, 0x00000000}},
        DecodeCase{"FourBits",
                   Bitmap(2, 2, 4, kPalette, {0x12, 0, 0, 0, 0x30, 0, 0, 0}, kMask2x2),
                   {0xFF0000FF, 0xFF000000, 0xFFFF0000, 0x00000000}},
        DecodeCase{"EightBits",
                   Bitmap(2, 2, 8, kPalette, {1, 2, 0, 0, 3, 0, 0, 0}, kMask2x2),
                   {0xFF0000FF, 0xFF000000, 0xFFFF0000, 0x00000000}},
        // 5-5-5: red 31, green 0, blue 16.
        DecodeCase{"SixteenBits",
                   Bitmap(2, 2, 16, {}, {0x10, 0x7C, 0x10, 0x7C, 0, 0, 0, 0}, kMask2x2),
                   {0xFF000000, 0xFF000000, 0xFFFF0084, 0x00000000}},
        // Stored blue, green, red.
        DecodeCase{
            "TwentyFourBits",
            Bitmap(2, 2, 24, {},
                   {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0, 0, 0x07, 0x08, 0x09, 0, 0, 0, 0, 0},
                   kMask2x2),
            {0xFF090807, 0xFF000000, 0xFF030201, 0x00000000}},
        // Its own alpha counts; the mask does not.
        DecodeCase{"ThirtyTwoBitsWithAlpha",
                   Bitmap(2, 2, 32, {},
                          {0x01, 0x02, 0x03, 0x80, 0x04, 0x05, 0x06, 0xFF, 0, 0, 0, 0, 0x07, 0x08,
                           0x09, 0x10},
                          kMask2x2),
                   {0x00000000, 0x10090807, 0x80030201, 0xFF060504}},
        // Alpha all zero, as older writers leave it: the mask decides.
        DecodeCase{
            "ThirtyTwoBitsWithoutAlpha",
            Bitmap(2, 2, 32, {},
                   {0x01, 0x02, 0x03, 0, 0x04, 0x05, 0x06, 0, 0, 0, 0, 0, 0x07, 0x08, 0x09, 0},
                   kMask2x2),
            {0xFF000000, 0xFF090807, 0xFF030201, 0x00000000}},
        DecodeCase{"NoMaskIsOpaque",
                   Bitmap(2, 2, 8, kPalette, {1, 2, 0, 0, 3, 0, 0, 0}, {}),
                   {0xFF0000FF, 0xFF000000, 0xFFFF0000, 0xFF00FF00}}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST(DecodeIconBitmapTest, RefusesWhatItCannotDecodeInFull) {
    const Bytes rows = {1, 2, 0, 0, 3, 0, 0, 0};
    // The base for the refusals below, each of which departs from it in one respect. Its 72 bytes
    // are 40 of header, 16 of palette, 8 of colour rows and 8 of mask.
    const Bytes sound = Bitmap(2, 2, 8, kPalette, rows, kMask2x2);
    // Leaves 60 bytes, so one colour row of 4 bytes remains. Taking off just the 8 mask bytes
    // would not do, because an image without a mask decodes as opaque.
    const Bytes cutShort(sound.begin(), sound.end() - 12);  // into the colour rows
    EXPECT_FALSE(DecodeIconBitmap(cutShort));
    EXPECT_FALSE(DecodeIconBitmap(Bitmap(2, 2, 8, kPalette, rows, kMask2x2, 1)));  // compressed
    EXPECT_FALSE(DecodeIconBitmap(Bitmap(2, 2, 8, {0, 0}, rows, kMask2x2)));       // index 3 of 2
    EXPECT_FALSE(DecodeIconBitmap(Bitmap(2, 2, 2, kPalette, rows, kMask2x2)));     // 2 bits
    EXPECT_FALSE(DecodeIconBitmap(Bitmap(0, 2, 8, kPalette, rows, kMask2x2)));     // no width
    EXPECT_FALSE(DecodeIconBitmap(Bitmap(1 << 20, 2, 8, kPalette, rows, kMask2x2)));  // huge
    // One byte less than the 40-byte header.
    EXPECT_FALSE(DecodeIconBitmap(Bytes(39, 0)));
    EXPECT_FALSE(DecodeIconBitmap({}));
}

// Builds a 6-byte header, a 16-byte entry per image, then the image data. `sides` needs a value
// for each image and serves as both width and height.
Bytes IconFile(const std::vector<Bytes>& images, const std::vector<int>& sides) {
    Bytes file;
    PutWord(file, 0);
    PutWord(file, 1);
    PutWord(file, static_cast<unsigned>(images.size()));
    // The data starts behind the whole directory: with two images at 6 + 32 = 38, and after a
    // first image of 72 bytes the second is at 110.
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        // The size field is one byte, so 256 is stored as 0, which the format reads as 256.
        file.push_back(sides[i] & 0xFF);
        file.push_back(sides[i] & 0xFF);
        for (int j = 0; j < 2; ++j) file.push_back(0);
        PutWord(file, 1);
        PutWord(file, 32);
        PutDoubleWord(file, static_cast<std::uint32_t>(images[i].size()));
        PutDoubleWord(file, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    // Must keep the order of the loop above, which has already fixed the offsets.
    for (const Bytes& image : images) file.insert(file.end(), image.begin(), image.end());
    return file;
}

TEST(ReadIconDirectoryTest, ListsEachImageWithItsSizeAndData) {
    // The 8 bytes of the PNG signature and one more; enough to be recognised, not a picture that
    // could be decoded.
    const Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0};
    const Bytes bitmap = Bitmap(2, 2, 8, kPalette, {1, 2, 0, 0, 3, 0, 0, 0}, kMask2x2);
    const Bytes file = IconFile({bitmap, png}, {2, 256});
    const std::vector<IconEntry> entries = ReadIconDirectory(file);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].width, 2);
    EXPECT_FALSE(entries[0].IsPng());
    // Decoding the entry's data shows that it begins at the bitmap header, not just that the size
    // was listed.
    EXPECT_TRUE(DecodeIconBitmap(entries[0].data));
    EXPECT_EQ(entries[1].width, 256);  // written as 0
    EXPECT_EQ(entries[1].height, 256);
    EXPECT_TRUE(entries[1].IsPng());
    EXPECT_FALSE(DecodeIconBitmap(entries[1].data));
}

TEST(ReadIconDirectoryTest, LeavesOutWhatLiesOutsideTheFile) {
    const Bytes bitmap = Bitmap(2, 2, 8, kPalette, {1, 2, 0, 0, 3, 0, 0, 0}, kMask2x2);
    Bytes file = IconFile({bitmap, bitmap}, {2, 2});
    // The lost byte belongs to the mask, yet the entry goes as a whole because its stated size no
    // longer fits; the first image is untouched and stays.
    file.pop_back();  // the second image now runs past the end
    EXPECT_EQ(ReadIconDirectory(file).size(), 1u);
    file[2] = 2;  // a cursor file, not an icon
    EXPECT_TRUE(ReadIconDirectory(file).empty());
    EXPECT_TRUE(ReadIconDirectory(Bytes{0, 0, 1}).empty());
    Bytes directoryOnly = IconFile({}, {});
    // Sets the low byte of the count in a file of 6 bytes, where five entries would need another
    // 80.
    directoryOnly[4] = 5;  // five entries, none of them there
    EXPECT_TRUE(ReadIconDirectory(directoryOnly).empty());
}

TEST(ReadIconDirectoryTest, TheProgramsOwnIconDecodesInEverySize) {
    std::ifstream in(QUIREMONT_ICON_FILE, std::ios::binary);
    // A file that cannot be opened gives no bytes and so no entries, which the list of sides at
    // the end reports.
    const Bytes file{std::istreambuf_iterator<char>(in), {}};
    std::vector<int> bitmapSides;
    for (const IconEntry& entry : ReadIconDirectory(file)) {
        if (entry.IsPng()) continue;
        const std::optional<IconPixels> pixels = DecodeIconBitmap(entry.data);
        ASSERT_TRUE(pixels) << entry.width;
        // The directory and the bitmap header state the size separately, and the two must agree;
        // the height matches only after the doubled height in the bitmap is halved.
        EXPECT_EQ(pixels->width, entry.width);
        EXPECT_EQ(pixels->height, entry.height);
        bitmapSides.push_back(entry.width);
    }
    EXPECT_THAT(bitmapSides, testing::ElementsAre(16, 24, 32, 48, 64));
}

}  // namespace
}  // namespace quiremont
