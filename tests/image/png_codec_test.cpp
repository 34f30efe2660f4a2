/*
 * Tests the PNG codec. Streams of every colour type, bit depth, palette transparency and
 * interlacing are written by hand through writeRawPng and must decode to the expected RGBA.
 * Bitmaps must round-trip through encodePng and decodePng unchanged, and encoding must be
 * deterministic. Damaged streams whose header still reads must decode to an empty bitmap.
 */
#include "image/image_header.h"
#include "image/png_codec.h"
#include "test_images.h"

#include <gtest/gtest.h>
#include <png.h>

#include <string>

namespace brimolt::image {
namespace {

using testing::Bytes;
using testing::RawPng;

// One decoding case: a hand-built stream and the RGBA pixels it must give, with a name for failure
// messages.
struct PngVariant {
    std::string name;
    RawPng png;
    std::vector<Rgba> expected; // row by row
};

// Lays a row-major list out as a bitmap. at() throws if the list holds fewer than width × height
// entries.
RgbaPixels expectedPixels(std::uint32_t width, std::uint32_t height, const std::vector<Rgba>& rgba) {
    RgbaPixels pixels(width, height);
    for (std::uint32_t i = 0; i < width * height; ++i) {
        pixels.set(i % width, i / width, rgba.at(i));
    }
    return pixels;
}

TEST(PngCodec, DecodesEveryColourTypeToRgba) {
    // Packed samples pad each row to a byte, so in the 1-bit case row 0 reads 101 (white, black,
    // white) and row 1 reads 010. 16-bit samples are big-endian, so 0x4040 gives 64. The 2-bit
    // palette row 00 01 10 picks entries 0, 1 and 2; entry 2 has no tRNS value and is opaque. The
    // interlaced samples are listed in plain row order.
    const std::vector<PngVariant> variants{
        {"grey 8-bit",
         {.width = 3, .height = 1, .colourType = PNG_COLOR_TYPE_GRAY, .samples = {0, 128, 255}},
         {{0, 0, 0, 255}, {128, 128, 128, 255}, {255, 255, 255, 255}}},
        {"grey 1-bit",
         {.width = 3,
          .height = 2,
          .bitDepth = 1,
          .colourType = PNG_COLOR_TYPE_GRAY,
          .samples = {0b10100000, 0b01000000}},
         {{255, 255, 255, 255},
          {0, 0, 0, 255},
          {255, 255, 255, 255},
          {0, 0, 0, 255},
          {255, 255, 255, 255},
          {0, 0, 0, 255}}},
        {"grey 16-bit",
         {.width = 2,
          .height = 1,
          .bitDepth = 16,
          .colourType = PNG_COLOR_TYPE_GRAY,
          .samples = {0xFF, 0xFF, 0x80, 0x80}},
         {{255, 255, 255, 255}, {128, 128, 128, 255}}},
        {"grey and alpha",
         {.width = 2, .height = 1, .colourType = PNG_COLOR_TYPE_GRAY_ALPHA, .samples = {10, 20, 200, 255}},
         {{10, 10, 10, 20}, {200, 200, 200, 255}}},
        {"rgb 16-bit",
         {.width = 1,
          .height = 2,
          .bitDepth = 16,
          .colourType = PNG_COLOR_TYPE_RGB,
          .samples = {0xFF, 0xFF, 0, 0, 0x40, 0x40, 0, 0, 0xFF, 0xFF, 0x00, 0x00}},
         {{255, 0, 64, 255}, {0, 255, 0, 255}}},
        {"palette with transparency",
         {.width = 3,
          .height = 1,
          .bitDepth = 2,
          .colourType = PNG_COLOR_TYPE_PALETTE,
          .palette = {255, 0, 0, 0, 0, 255, 9, 8, 7},
          .transparency = {0, 128},
          .samples = {0b00011000}},
         {{255, 0, 0, 0}, {0, 0, 255, 128}, {9, 8, 7, 255}}},
        {"rgba interlaced",
         {.width = 3,
          .height = 3,
          .colourType = PNG_COLOR_TYPE_RGB_ALPHA,
          .interlaced = true,
          .samples = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                      19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36}},
         {{1, 2, 3, 4},
          {5, 6, 7, 8},
          {9, 10, 11, 12},
          {13, 14, 15, 16},
          {17, 18, 19, 20},
          {21, 22, 23, 24},
          {25, 26, 27, 28},
          {29, 30, 31, 32},
          {33, 34, 35, 36}}},
    };
    for (const PngVariant& variant : variants) {
        const RgbaPixels decoded = decodePng(testing::writeRawPng(variant.png));
        EXPECT_EQ(decoded, expectedPixels(variant.png.width, variant.png.height, variant.expected))
            << variant.name;
    }
}

TEST(PngCodec, EncodeThenDecodeGivesTheSamePixels) {
    for (const bool translucent : {false, true}) {
        const RgbaPixels pixels = testing::patternPixels(13, 9, translucent);
        // Byte 25 is the IHDR colour type: the 8 signature bytes are followed by length, type,
        // width and height of 4 bytes each, then the bit depth.
        const Bytes png = encodePng(pixels);
        EXPECT_EQ(decodePng(png), pixels) << (translucent ? "translucent" : "opaque");
        // An opaque bitmap is stored without its alpha channel; any other keeps it.
        EXPECT_EQ(png.at(25), translucent ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
    }
}

TEST(PngCodec, EncodingIsDeterministic) {
    const RgbaPixels pixels = testing::patternPixels(31, 17, true);
    RgbaPixels changed = pixels;
    // Changing only the last pixel must change the output, so the final row must reach the encoded
    // bytes.
    changed.set(30, 16, {1, 2, 3, 4});
    EXPECT_EQ(encodePng(pixels), encodePng(RgbaPixels(pixels)));
    EXPECT_NE(encodePng(pixels), encodePng(changed));
}

TEST(PngCodec, EmptyBitmapEncodesToNothing) {
    EXPECT_TRUE(encodePng(RgbaPixels{}).empty());
}

// Damage beyond the header: the header still reads, the pixels do not.
TEST(PngCodec, DamagedDataDecodesToNothing) {
    const Bytes good = encodePng(testing::patternPixels(20, 20, true));
    // 33 is the 8 signature bytes plus the 25-byte IHDR chunk (length, type, 13 data bytes, CRC).
    // The IDAT chunk's 4-byte length comes next.
    const std::size_t idat = 33 + 4; // the image data chunk's type follows the header chunk
    ASSERT_EQ(std::string(good.begin() + idat, good.begin() + idat + 4), "IDAT");

    Bytes badChecksum = good;
    // Flips one bit inside the IDAT data, so the chunk's CRC no longer matches.
    badChecksum[idat + 10] ^= 0x40;
    Bytes noEnd = good;
    // The IEND chunk is 12 bytes: a zero length, the type and the CRC.
    noEnd.resize(noEnd.size() - 12);
    Bytes hugeChunk = good;
    // Sets the top byte of the big-endian length to 0x7F, which makes the length more than 2
    // billion.
    hugeChunk[idat - 4] = 0x7F; // IDAT length far past the end of the data

    const std::vector<std::pair<std::string, Bytes>> cases{
        {"cut inside the image data", Bytes(good.begin(), good.begin() + idat + 30)},
        {"image data checksum wrong", badChecksum},
        {"end chunk missing", noEnd},
        {"chunk longer than the data", hugeChunk},
        {"header alone", Bytes(good.begin(), good.begin() + 33)},
    };
    for (const auto& [name, bytes] : cases) {
        ASSERT_NE(readImageHeader(bytes), std::nullopt) << name;
        EXPECT_TRUE(decodePng(bytes).empty()) << name;
    }
}

} // namespace
} // namespace brimolt::image
