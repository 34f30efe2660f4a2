/*
 * Decodes JPEG bytes to RGBA and encodes RGBA to JPEG through libjpeg. Each conversion keeps its
 * state in a reader or writer struct whose destructor releases the libjpeg objects and buffers.
 * The work runs in readJpeg or writeJpeg, which set the jump point that the error manager longjmps
 * to, so any error returns false. When decoding, a damaged-data warning jumps there too. Decoding
 * bounds the image size, the decoder's working memory and, through the progress monitor, the
 * number of scans. CMYK output is converted to RGBA one row at a time.
 */
#include "image/jpeg_codec.h"

#include "image/image_limits.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstdlib>
#include <new>

#include <jpeglib.h>

// libjpeg reports errors through the error manager's error_exit, which must not return; ours
// longjmps to the setjmp point of the call that started the work. As in the PNG codec, the state
// lives in a struct owned by the caller, who destroys the libjpeg objects whatever the outcome.

namespace brimolt::image {

namespace {

// Working memory the decoder may use beyond the output bitmap (coefficient buffers of progressive
// images).
constexpr long kMaxDecoderMemory = 512L * 1024 * 1024;

// base must stay the first member: libjpeg passes back a pointer to base, and failJpeg casts it to
// the whole struct to reach jump.
struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void failJpeg(j_common_ptr common) {
    std::longjmp(reinterpret_cast<JpegErrorManager*>(common->err)->jump, 1);
}

// Level -1 is a warning about damaged data; higher levels are trace messages.
void stopOnWarning(j_common_ptr common, int level) {
    // Turning damage warnings into errors is what makes decoding strict; trace messages at level 0
    // and above are dropped.
    if (level < 0) {
        failJpeg(common);
    }
}

// Replaces libjpeg's default output_message, which writes to stderr, so nothing is printed.
void printNothing(j_common_ptr) {}

void limitScans(j_common_ptr common) {
    if (common->is_decompressor) {
        auto* decompress = reinterpret_cast<j_decompress_ptr>(common);
        // input_scan_number counts the scans read so far. Once it passes kMaxJpegScans, the
        // monitor aborts through the same longjmp an error takes.
        if (decompress->input_scan_number > kMaxJpegScans) {
            failJpeg(common);
        }
    }
}

void installErrorManager(JpegErrorManager& errors) {
    jpeg_std_error(&errors.base);
    errors.base.error_exit = failJpeg;
    errors.base.emit_message = stopOnWarning;
    errors.base.output_message = printNothing;
}

std::uint8_t scale255(unsigned a, unsigned b) {
    // Multiplies two 0–255 values and divides by 255, rounding to nearest: 255 and 128 give (32640
    // + 127) / 255 = 128, and 0 with anything gives 0.
    return static_cast<std::uint8_t>((a * b + 127) / 255);
}

struct JpegReader {
    jpeg_decompress_struct info{};
    JpegErrorManager errors{};
    jpeg_progress_mgr progress{};
    std::span<const std::uint8_t> input;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> cmykRow;

    // info.err has to be set before jpeg_create_decompress runs in readJpeg, so errors raised
    // during creation also reach the jump point.
    JpegReader() {
        installErrorManager(errors);
        info.err = &errors.base;
        progress.progress_monitor = limitScans;
    }
    // Runs whatever the outcome, releasing what libjpeg allocated for the decompressor.
    ~JpegReader() { jpeg_destroy_decompress(&info); }
};

// Adobe writes CMYK inverted (0 is full ink); others write it plain.
void cmykRowToRgba(const std::uint8_t* cmyk, std::uint8_t* rgba, std::uint32_t width, bool inverted) {
    for (std::uint32_t x = 0; x < width; ++x, cmyk += 4, rgba += 4) {
        // Both readings yield 255 for no ink. Each channel is then multiplied by the black value:
        // plain c = 0 and k = 0 become 255 and 255, giving 255, which is white.
        const unsigned c = inverted ? cmyk[0] : 255u - cmyk[0];
        const unsigned m = inverted ? cmyk[1] : 255u - cmyk[1];
        const unsigned y = inverted ? cmyk[2] : 255u - cmyk[2];
        const unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
        rgba[0] = scale255(c, k);
        rgba[1] = scale255(m, k);
        rgba[2] = scale255(y, k);
        rgba[3] = 255;
    }
}

bool readJpeg(JpegReader& r) {
    // A nonzero return means failJpeg jumped back. The state lives in the caller's reader and this
    // frame's locals are plain values, so the jump skips no destructor.
    if (setjmp(r.errors.jump)) {
        return false;
    }
    jpeg_create_decompress(&r.info);
    // Caps libjpeg's own working memory; the output bitmap is allocated separately and is not
    // counted.
    r.info.mem->max_memory_to_use = kMaxDecoderMemory;
    // Attached before the header is read, so the scan limit holds from the first scan.
    r.info.progress = &r.progress;
    jpeg_mem_src(&r.info, r.input.data(), static_cast<unsigned long>(r.input.size()));
    if (jpeg_read_header(&r.info, TRUE) != JPEG_HEADER_OK) {
        return false;
    }
    const std::uint32_t width = r.info.image_width;
    const std::uint32_t height = r.info.image_height;
    // The header's size is checked before any pixel memory is allocated.
    if (width == 0 || height == 0 || width > kMaxImageDimension || height > kMaxImageDimension ||
        std::uint64_t{width} * height > kMaxImagePixels) {
        return false;
    }
    bool cmyk = false;
    switch (r.info.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
        // libjpeg itself converts these to RGBA with alpha 255. CMYK and YCCK come out as CMYK and
        // go through cmykRowToRgba.
        r.info.out_color_space = JCS_EXT_RGBA;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        r.info.out_color_space = JCS_CMYK;
        cmyk = true;
        break;
    default:
        return false;
    }
    jpeg_start_decompress(&r.info);
    // Guards the buffer size computed below: any scaling, or an output component count other than
    // 4, would make the rows mismatch.
    if (r.info.output_width != width || r.info.output_height != height || r.info.output_components != 4) {
        return false;
    }
    const std::size_t rowBytes = std::size_t{width} * 4;
    r.pixels.resize(rowBytes * height);
    if (cmyk) {
        r.cmykRow.resize(rowBytes);
    }
    while (r.info.output_scanline < height) {
        std::uint8_t* row = r.pixels.data() + rowBytes * r.info.output_scanline;
        // CMYK rows decode into a scratch row and are converted into their place in the bitmap;
        // other rows decode straight into place.
        JSAMPROW target = cmyk ? r.cmykRow.data() : row;
        if (jpeg_read_scanlines(&r.info, &target, 1) != 1) {
            return false;
        }
        if (cmyk) {
            // Seeing the Adobe marker selects the inverted CMYK reading.
            cmykRowToRgba(r.cmykRow.data(), row, width, r.info.saw_Adobe_marker);
        }
    }
    jpeg_finish_decompress(&r.info);
    return true;
}

struct JpegWriter {
    jpeg_compress_struct info{};
    JpegErrorManager errors{};
    unsigned char* output = nullptr; // malloc'ed by the memory destination
    unsigned long outputSize = 0;
    std::vector<std::uint8_t> rgbRow;

    JpegWriter() {
        installErrorManager(errors);
        info.err = &errors.base;
    }
    ~JpegWriter() {
        jpeg_destroy_compress(&info);
        std::free(output);
    }
};

bool writeJpeg(JpegWriter& w, const RgbaPixels& pixels, int quality) {
    if (setjmp(w.errors.jump)) {
        return false;
    }
    jpeg_create_compress(&w.info);
    // libjpeg allocates and grows the output buffer; the writer's destructor frees it even when
    // compression fails partway.
    jpeg_mem_dest(&w.info, &w.output, &w.outputSize);
    w.info.image_width = pixels.width();
    w.info.image_height = pixels.height();
    // Three components, with each channel multiplied by alpha: a half-transparent white pixel
    // (255, 255, 255, 128) is written as (128, 128, 128).
    w.info.input_components = 3;
    w.info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&w.info);
    // TRUE forces baseline quantisation tables, keeping each value within 8 bits even at the
    // lowest qualities.
    jpeg_set_quality(&w.info, quality, TRUE);
    jpeg_start_compress(&w.info, TRUE);
    while (w.info.next_scanline < pixels.height()) {
        const std::uint8_t* source = pixels.row(w.info.next_scanline).data();
        std::uint8_t* target = w.rgbRow.data();
        for (std::uint32_t x = 0; x < pixels.width(); ++x, source += 4, target += 3) {
            target[0] = scale255(source[0], source[3]);
            target[1] = scale255(source[1], source[3]);
            target[2] = scale255(source[2], source[3]);
        }
        JSAMPROW row = w.rgbRow.data();
        jpeg_write_scanlines(&w.info, &row, 1);
    }
    jpeg_finish_compress(&w.info);
    return true;
}

} // namespace

RgbaPixels decodeJpeg(std::span<const std::uint8_t> bytes) {
    JpegReader reader;
    reader.input = bytes;
    try {
        if (!readJpeg(reader)) {
            return {};
        }
    } catch (const std::bad_alloc&) {
        return {};
    }
    // fromBytes checks the size and the buffer length again; a mismatch gives an empty bitmap
    // rather than an exception.
    return RgbaPixels::fromBytes(reader.info.image_width, reader.info.image_height, std::move(reader.pixels))
        .value_or(RgbaPixels{});
}

std::vector<std::uint8_t> encodeJpeg(const RgbaPixels& pixels, int quality) {
    if (pixels.empty()) {
        return {};
    }
    JpegWriter writer;
    // One RGB row of width × 3 bytes, sized before writeJpeg so that its row loop only writes into
    // it.
    writer.rgbRow.resize(std::size_t{pixels.width()} * 3);
    // Quality 0 becomes 1 and 150 becomes 100.
    if (!writeJpeg(writer, pixels, std::clamp(quality, 1, 100))) {
        return {};
    }
    // Copied into a vector because the libjpeg buffer is freed when the writer is destroyed.
    return std::vector<std::uint8_t>(writer.output, writer.output + writer.outputSize);
}

} // namespace brimolt::image
