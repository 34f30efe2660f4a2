/*
 * Tests the JPEG codec. Bitmaps go out through encodeJpeg or the libjpeg writers in test_images
 * and come back through decodeJpeg, and are compared within kTolerance because the format is
 * lossy. Hand-built progressive streams probe the decoder's limit on scan count. Damaged copies of
 * a good stream must fail to decode while readImageHeader still reads them.
 */
#include "image/image_header.h"
#include "image/jpeg_codec.h"
#include "test_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <jpeglib.h>

namespace brimolt::image {
namespace {

using testing::Bytes;

// JPEG is lossy (and halves the colour resolution); on smooth colour at high quality the error
// stays within a few levels.
constexpr int kTolerance = 10;

TEST(JpegCodec, EncodeThenDecodeStaysClose) {
    const RgbaPixels pixels = testing::smoothPixels(40, 24);
    // A baseline stream at quality 95 and a progressive one must both decode to the original size.
    // JPEG carries no alpha, so the result must be opaque.
    for (const Bytes& jpeg : {encodeJpeg(pixels, 95), testing::writeProgressiveJpeg(pixels)}) {
        const RgbaPixels decoded = decodeJpeg(jpeg);
        ASSERT_EQ(decoded.size(), pixels.size());
        EXPECT_LE(testing::maxChannelDifference(decoded, pixels), kTolerance);
        EXPECT_TRUE(decoded.isOpaque());
    }
}

TEST(JpegCodec, DecodesGreyAndCmyk) {
    constexpr std::uint32_t kWidth = 16, kHeight = 8;
    // Flat grey 90: the single channel must come back within 2 levels as equal red, green and
    // blue.
    const std::vector<std::uint8_t> grey(kWidth * kHeight, 90);
    const RgbaPixels fromGrey = decodeJpeg(testing::writeGreyJpeg(kWidth, kHeight, grey));
    ASSERT_EQ(fromGrey.size(), (PixelSize{kWidth, kHeight}));
    for (std::uint32_t i = 0; i < kWidth * kHeight; ++i) {
        // i walks row by row, so i = 21 is (5, 1).
        const Rgba pixel = fromGrey.at(i % kWidth, i / kWidth);
        EXPECT_NEAR(pixel.r, 90, 2);
        EXPECT_EQ(pixel.r, pixel.g);
        EXPECT_EQ(pixel.g, pixel.b);
        EXPECT_EQ(pixel.a, 255);
    }

    // Adobe CMYK is stored inverted: 255 is no ink. Cyan at half, no magenta or yellow, black at
    // 80% ink: red 128 * 51 / 255 = 26, green and blue 255 * 51 / 255 = 51.
    std::vector<std::uint8_t> cmyk;
    for (std::uint32_t i = 0; i < kWidth * kHeight; ++i) {
        cmyk.insert(cmyk.end(), {128, 255, 255, 51});
    }
    const RgbaPixels fromCmyk = decodeJpeg(testing::writeInvertedCmykJpeg(kWidth, kHeight, cmyk));
    ASSERT_EQ(fromCmyk.size(), (PixelSize{kWidth, kHeight}));
    const Rgba pixel = fromCmyk.at(5, 3);
    EXPECT_NEAR(pixel.r, 26, 3);
    EXPECT_NEAR(pixel.g, 51, 3);
    EXPECT_NEAR(pixel.b, 51, 3);
    EXPECT_EQ(pixel.a, 255);
}

TEST(JpegCodec, EncodingComposesOverBlackAndIsDeterministic) {
    // The left half (x < 8) is fully transparent and the right half opaque, both with colour 200.
    RgbaPixels pixels(16, 16);
    for (std::uint32_t y = 0; y < 16; ++y) {
        for (std::uint32_t x = 0; x < 16; ++x) {
            pixels.set(x, y, {200, 200, 200, static_cast<std::uint8_t>(x < 8 ? 0 : 255)});
        }
    }
    const Bytes jpeg = encodeJpeg(pixels, 90);
    EXPECT_EQ(jpeg, encodeJpeg(pixels, 90));
    const RgbaPixels decoded = decodeJpeg(jpeg);
    ASSERT_EQ(decoded.size(), pixels.size());
    // Transparent pixels are composed over black, so x = 2 reads near 0 and x = 13 near 200. Both
    // samples sit well away from the edge at x = 8.
    EXPECT_LE(decoded.at(2, 8).r, 12);   // transparent: black
    EXPECT_GE(decoded.at(13, 8).r, 188); // opaque: its colour
    EXPECT_LT(encodeJpeg(testing::smoothPixels(64, 64), 10).size(),
              encodeJpeg(testing::smoothPixels(64, 64), 100).size());
}

// A grey progressive JPEG of one DC scan and, for each of the 63 AC coefficients, one first scan
// followed by `refinements` successive-approximation scans.
Bytes jpegWithScans(int refinements) {
    constexpr std::uint32_t kSide = 8;
    // Records follow jpeg_scan_info: component count, component indices, spectral start and end,
    // then the successive-approximation high and low bits. Each AC coefficient first goes out with
    // `refinements` low bits dropped, and each later scan restores one bit. With refinements = 2,
    // coefficient k gets (Ah, Al) = (0, 2), (2, 1), (1, 0).
    std::vector<jpeg_scan_info> scans;
    scans.push_back({1, {0, 0, 0, 0}, 0, 0, 0, 0});
    for (int k = 1; k <= 63; ++k) {
        scans.push_back({1, {0, 0, 0, 0}, k, k, 0, refinements});
        for (int al = refinements - 1; al >= 0; --al) {
            scans.push_back({1, {0, 0, 0, 0}, k, k, al + 1, al});
        }
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg mallocs and grows this buffer; it is copied out and freed at the end.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = kSide;
    info.image_height = kSide;
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    // jpeg_set_defaults clears any scan script, so the custom script must be set after it.
    jpeg_set_defaults(&info);
    info.scan_info = scans.data();
    info.num_scans = static_cast<int>(scans.size());
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(kSide);
    while (info.next_scanline < kSide) {
        for (std::uint32_t x = 0; x < kSide; ++x) {
            // The value is x·30 + y·3, at most 231 at (7, 7), so it fits in a byte.
            row[x] = static_cast<std::uint8_t>(x * 30 + info.next_scanline * 3);
        }
        JSAMPROW rows = row.data();
        jpeg_write_scanlines(&info, &rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// A stream holds one DC scan plus 63 × (1 + refinements) scans. So 1 + 63 × 3 = 190 scans must
// decode, while 1 + 63 × 10 = 631 must be refused.
TEST(JpegCodec, RefusesStreamsOfTooManyScans) {
    EXPECT_EQ(decodeJpeg(jpegWithScans(2)).size(), (PixelSize{8, 8})); // 190 scans
    EXPECT_TRUE(decodeJpeg(jpegWithScans(9)).empty());                 // 631 scans
}

TEST(JpegCodec, DamagedDataDecodesToNothing) {
    const Bytes good = encodeJpeg(testing::smoothPixels(64, 64), 90);
    const Bytes startOfScan{0xFF, 0xDA};
    // 0xFF 0xDA starts a scan. The point halfway from there to the end of the stream lies inside
    // entropy-coded data, which is where the bytes get overwritten.
    const auto scan = std::search(good.begin(), good.end(), startOfScan.begin(), startOfScan.end());
    ASSERT_NE(scan, good.end());
    const std::size_t middleOfScan = static_cast<std::size_t>(scan - good.begin()) + (good.end() - scan) / 2;
    Bytes garbled = good;
    for (std::size_t i = middleOfScan; i < middleOfScan + 40; ++i) {
        garbled[i] = 0xFF; // marker bytes in the middle of entropy-coded data
    }
    garbled[middleOfScan + 40] = 0x05;
    // The cut keeps two thirds of the stream, and dropping the last two bytes removes the
    // end-of-image marker.
    const std::vector<std::pair<std::string, Bytes>> cases{
        {"cut inside the scan", Bytes(good.begin(), good.begin() + static_cast<long>(good.size() * 2 / 3))},
        {"end marker missing", Bytes(good.begin(), good.end() - 2)},
        {"garbage inside the scan", garbled},
    };
    for (const auto& [name, bytes] : cases) {
        // The header must still read, so any failure comes from the scan data alone.
        ASSERT_NE(readImageHeader(bytes), std::nullopt) << name;
        EXPECT_TRUE(decodeJpeg(bytes).empty()) << name;
    }
}

} // namespace
} // namespace brimolt::image
