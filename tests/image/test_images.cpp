/*
 * Builds test bitmaps and writes PNG and JPEG streams straight through libpng and libjpeg, without
 * the codecs under test. Both writers collect their output in memory: PNG through a write callback
 * that appends to a Bytes, JPEG through libjpeg's memory destination. The three JPEG writers share
 * one template, which applies per-format settings after the defaults and before compression
 * starts. An error in either library ends the process.
 */
#include "test_images.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <jpeglib.h>

namespace brimolt::image::testing {

// Each channel wraps modulo 256 through the cast. Pixel (1, 0) is red 48, green 7, blue 29, with
// alpha 13 when translucent and 255 otherwise.
RgbaPixels patternPixels(std::uint32_t width, std::uint32_t height, bool translucent) {
    RgbaPixels pixels(width, height);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            pixels.set(x, y,
                       {static_cast<std::uint8_t>(x * 37 + 11), static_cast<std::uint8_t>(y * 53 + 7),
                        static_cast<std::uint8_t>((x + y) * 29),
                        static_cast<std::uint8_t>(translucent ? (x * 13 + y * 71) : 255)});
        }
    }
    return pixels;
}

// Red climbs from 40 towards 200 across the width, and green falls from 200 towards 50 down the
// height. For width 40, x = 20 gives red 40 + 3200 / 40 = 120.
RgbaPixels smoothPixels(std::uint32_t width, std::uint32_t height) {
    RgbaPixels pixels(width, height);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            pixels.set(x, y,
                       {static_cast<std::uint8_t>(40 + 160 * x / width),
                        static_cast<std::uint8_t>(200 - 150 * y / height), 120, 255});
        }
    }
    return pixels;
}

// Compares raw bytes, alpha included, and throws when the sizes differ.
int maxChannelDifference(const RgbaPixels& a, const RgbaPixels& b) {
    if (a.size() != b.size()) {
        throw std::invalid_argument("bitmaps of different sizes");
    }
    int largest = 0;
    for (std::size_t i = 0; i < a.bytes().size(); ++i) {
        largest = std::max(largest, std::abs(int{a.bytes()[i]} - int{b.bytes()[i]}));
    }
    return largest;
}

namespace {

// libpng write callback: the io pointer is the Bytes handed to png_set_write_fn.
void appendToBytes(png_structp png, png_bytep data, std::size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp) {}

// A palette pixel is a single index, and any unlisted colour type counts as 4 channels.
int channelsOf(int colourType) {
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    default:
        return 4;
    }
}

} // namespace

// Test inputs are well formed, so libpng's default error handling (abort on error) is acceptable.
Bytes writeRawPng(const RawPng& raw) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng long-jumps here on error, and the helper aborts.
    if (setjmp(png_jmpbuf(png))) {
        std::abort();
    }
    png_set_write_fn(png, &out, appendToBytes, flushNothing);
    png_set_IHDR(png, info, raw.width, raw.height, raw.bitDepth, raw.colourType,
                 raw.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Bytes are taken three at a time, and a trailing partial triple is ignored.
    for (std::size_t i = 0; i + 2 < raw.palette.size(); i += 3) {
        palette.push_back({raw.palette[i], raw.palette[i + 1], raw.palette[i + 2]});
    }
    if (!palette.empty()) {
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    }
    if (!raw.transparency.empty()) {
        png_set_tRNS(png, info, raw.transparency.data(), static_cast<int>(raw.transparency.size()), nullptr);
    }
    png_write_info(png, info);
    // Packed row length in bytes, rounded up. 1-bit grey of width 3 gives (3 + 7) / 8 = 1, and
    // 16-bit RGB of width 1 gives (48 + 7) / 8 = 6.
    const std::size_t rowBytes = (std::size_t{raw.width} * channelsOf(raw.colourType) * raw.bitDepth + 7) / 8;
    std::vector<png_bytep> rows(raw.height);
    // A writable copy, since libpng takes non-const row pointers. samples must hold at least
    // height × rowBytes bytes.
    Bytes samples = raw.samples;
    for (std::uint32_t y = 0; y < raw.height; ++y) {
        rows[y] = samples.data() + rowBytes * y;
    }
    // png_write_image adds the per-row filter bytes and runs the Adam7 passes itself.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

namespace {

// configure runs after the defaults and quality 95 are set and before compression starts, so its
// settings are not overwritten. rowAt is asked for each row in order, by its scanline index.
template <typename Configure, typename RowAt>
Bytes writeJpeg(std::uint32_t width, std::uint32_t height, int components, J_COLOR_SPACE space,
                Configure configure, RowAt rowAt) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors); // default: print and exit, acceptable for test inputs
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    configure(info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < height) {
        JSAMPROW row = rowAt(info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

} // namespace

Bytes writeGreyJpeg(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& grey) {
    // A writable copy whose rows lie width bytes apart.
    Bytes samples = grey;
    return writeJpeg(
        width, height, 1, JCS_GRAYSCALE, [](jpeg_compress_struct&) {},
        [&](std::uint32_t y) { return samples.data() + std::size_t{width} * y; });
}

Bytes writeInvertedCmykJpeg(std::uint32_t width, std::uint32_t height,
                            const std::vector<std::uint8_t>& cmyk) {
    // Rows lie 4 × width bytes apart. The samples are written as CMYK without conversion, with the
    // Adobe marker added.
    Bytes samples = cmyk;
    return writeJpeg(
        width, height, 4, JCS_CMYK, [](jpeg_compress_struct& info) { info.write_Adobe_marker = TRUE; },
        [&](std::uint32_t y) { return samples.data() + std::size_t{width} * 4 * y; });
}

Bytes writeProgressiveJpeg(const RgbaPixels& pixels) {
    // JCS_EXT_RGBA reads four bytes per pixel and drops the fourth. jpeg_simple_progression
    // replaces the single scan with a progressive script.
    RgbaPixels copy = pixels;
    return writeJpeg(
        pixels.width(), pixels.height(), 4, JCS_EXT_RGBA,
        [](jpeg_compress_struct& info) { jpeg_simple_progression(&info); },
        [&](std::uint32_t y) { return copy.row(y).data(); });
}

} // namespace brimolt::image::testing
