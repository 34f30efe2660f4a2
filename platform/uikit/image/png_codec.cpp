#include "image/png_codec.h"

#include "image/image_limits.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>

// libpng reports errors by longjmp to the setjmp point of the call that started the work. Every
// function here that calls setjmp keeps its state in a struct owned by its caller, so nothing with
// a destructor lives in a frame that a longjmp crosses, and nothing the jump skips needs undoing:
// the caller frees the libpng structs and the buffers whatever the outcome.

namespace brimolt::image {

namespace {

// Ancillary chunks (text, colour profiles) may not make libpng allocate more than this.
constexpr png_alloc_size_t kMaxChunkBytes = 4 * 1024 * 1024;

[[noreturn]] void failPng(png_structp png, png_const_charp /*message*/) {
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::span<const std::uint8_t> input;
    std::size_t offset = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<png_bytep> rows;

    ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

void readFromMemory(png_structp png, png_bytep out, std::size_t length) {
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    if (length > reader->input.size() - reader->offset) {
        png_error(png, "unexpected end of PNG data");
    }
    std::memcpy(out, reader->input.data() + reader->offset, length);
    reader->offset += length;
}

bool readPng(PngReader& r) {
    if (setjmp(png_jmpbuf(r.png))) {
        return false;
    }
    png_set_read_fn(r.png, &r, readFromMemory);
    png_set_user_limits(r.png, kMaxImageDimension, kMaxImageDimension);
    png_set_chunk_malloc_max(r.png, kMaxChunkBytes);
    png_read_info(r.png, r.info);

    r.width = png_get_image_width(r.png, r.info);
    r.height = png_get_image_height(r.png, r.info);
    if (std::uint64_t{r.width} * r.height > kMaxImagePixels) {
        return false;
    }
    png_set_expand(r.png); // palette to RGB, grey below 8 bits to 8, transparency chunk to alpha
    png_set_scale_16(r.png);
    png_set_gray_to_rgb(r.png);
    png_set_add_alpha(r.png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    const std::size_t rowBytes = std::size_t{r.width} * 4;
    if (png_get_rowbytes(r.png, r.info) != rowBytes) {
        return false;
    }

    r.pixels.resize(rowBytes * r.height);
    r.rows.resize(r.height);
    for (std::uint32_t y = 0; y < r.height; ++y) {
        r.rows[y] = r.pixels.data() + rowBytes * y;
    }
    png_read_image(r.png, r.rows.data());
    png_read_end(r.png, nullptr); // checks the rest of the stream up to the end chunk
    return true;
}

struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<std::uint8_t> output;

    ~PngWriter() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

void writeToMemory(png_structp png, png_bytep data, std::size_t length) {
    auto* writer = static_cast<PngWriter*>(png_get_io_ptr(png));
    bool outOfMemory = false;
    try {
        writer->output.insert(writer->output.end(), data, data + length);
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    }
    if (outOfMemory) {
        png_error(png, "out of memory");
    }
}

void flushNothing(png_structp) {}

bool writePng(PngWriter& w, const RgbaPixels& pixels) {
    if (setjmp(png_jmpbuf(w.png))) {
        return false;
    }
    const bool opaque = pixels.isOpaque();
    png_set_write_fn(w.png, &w, writeToMemory, flushNothing);
    png_set_IHDR(w.png, w.info, pixels.width(), pixels.height(), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(w.png, 6);
    png_write_info(w.png, w.info);
    if (opaque) {
        png_set_filler(w.png, 0, PNG_FILLER_AFTER); // drops the alpha byte of each input pixel
    }
    for (std::uint32_t y = 0; y < pixels.height(); ++y) {
        png_write_row(w.png, pixels.row(y).data());
    }
    png_write_end(w.png, nullptr);
    return true;
}

} // namespace

RgbaPixels decodePng(std::span<const std::uint8_t> bytes) {
    PngReader reader;
    reader.input = bytes;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failPng, ignoreWarning);
    if (reader.png == nullptr) {
        return {};
    }
    reader.info = png_create_info_struct(reader.png);
    if (reader.info == nullptr) {
        return {};
    }
    try {
        if (!readPng(reader)) {
            return {};
        }
    } catch (const std::bad_alloc&) {
        return {};
    }
    return RgbaPixels::fromBytes(reader.width, reader.height, std::move(reader.pixels))
        .value_or(RgbaPixels{});
}

std::vector<std::uint8_t> encodePng(const RgbaPixels& pixels) {
    if (pixels.empty()) {
        return {};
    }
    PngWriter writer;
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, failPng, ignoreWarning);
    if (writer.png == nullptr) {
        return {};
    }
    writer.info = png_create_info_struct(writer.png);
    if (writer.info == nullptr || !writePng(writer, pixels)) {
        return {};
    }
    return std::move(writer.output);
}

} // namespace brimolt::image
