#include "image/image_header.h"

#include "image/image_limits.h"

#include <zlib.h>

#include <cstring>

namespace brimolt::image {

namespace {

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::uint16_t bigEndian16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

bool acceptableSize(std::uint32_t width, std::uint32_t height) {
    return width > 0 && height > 0 && width <= kMaxImageDimension && height <= kMaxImageDimension &&
           std::uint64_t{width} * height <= kMaxImagePixels;
}

bool validPngDepth(std::uint8_t colourType, std::uint8_t depth) {
    switch (colourType) {
    case 0: // grey
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: // palette
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2: // RGB
    case 4: // grey + alpha
    case 6: // RGBA
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

// Signature (8), then the IHDR chunk: length (4) type (4) data (13) checksum (4).
std::optional<ImageHeader> readPngHeader(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kHeaderEnd = 8 + 4 + 4 + 13 + 4;
    if (bytes.size() < kHeaderEnd) {
        return std::nullopt;
    }
    const std::uint8_t* chunk = bytes.data() + 8;
    if (bigEndian32(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    const std::uint8_t* data = chunk + 8;
    const uLong checksum = crc32(crc32(0L, Z_NULL, 0), chunk + 4, 4 + 13);
    if (bigEndian32(data + 13) != checksum) {
        return std::nullopt;
    }
    const std::uint32_t width = bigEndian32(data);
    const std::uint32_t height = bigEndian32(data + 4);
    const std::uint8_t depth = data[8];
    const std::uint8_t colourType = data[9];
    const bool standardMethods = data[10] == 0 && data[11] == 0 && (data[12] == 0 || data[12] == 1);
    if (!acceptableSize(width, height) || !validPngDepth(colourType, depth) || !standardMethods) {
        return std::nullopt;
    }
    return ImageHeader{ImageFormat::Png, {width, height}};
}

bool isStartOfFrame(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Baseline, extended sequential and progressive, with Huffman or arithmetic coding.
bool isDecodableFrame(std::uint8_t marker) {
    return marker == 0xC0 || marker == 0xC1 || marker == 0xC2 || marker == 0xC9 || marker == 0xCA;
}

std::optional<ImageHeader> readJpegHeader(std::span<const std::uint8_t> bytes) {
    const std::size_t end = bytes.size();
    std::size_t pos = 2; // past the start-of-image marker
    while (true) {
        if (pos >= end || bytes[pos] != 0xFF) {
            return std::nullopt;
        }
        while (pos < end && bytes[pos] == 0xFF) { // fill bytes may pad any marker
            ++pos;
        }
        if (pos >= end) {
            return std::nullopt;
        }
        const std::uint8_t marker = bytes[pos++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue; // markers without a segment
        }
        if (marker == 0x00 || marker == 0xD8 || marker == 0xD9 || marker == 0xDA) {
            return std::nullopt; // stray byte, second start, or the end / scan before any frame
        }
        if (end - pos < 2) {
            return std::nullopt;
        }
        const std::size_t length = bigEndian16(bytes.data() + pos);
        if (length < 2 || length > end - pos) {
            return std::nullopt;
        }
        if (isStartOfFrame(marker)) {
            // precision (1) height (2) width (2) components (1), then 3 bytes a component.
            if (!isDecodableFrame(marker) || length < 8) {
                return std::nullopt;
            }
            const std::uint8_t* frame = bytes.data() + pos + 2;
            const std::uint8_t precision = frame[0];
            const std::uint32_t height = bigEndian16(frame + 1);
            const std::uint32_t width = bigEndian16(frame + 3);
            const std::uint8_t components = frame[5];
            if (precision != 8 || (components != 1 && components != 3 && components != 4) ||
                length != 8 + 3 * std::size_t{components} || !acceptableSize(width, height)) {
                return std::nullopt;
            }
            return ImageHeader{ImageFormat::Jpeg, {width, height}};
        }
        pos += length;
    }
}

} // namespace

std::optional<ImageHeader> readImageHeader(std::span<const std::uint8_t> bytes) {
    const std::optional<ImageFormat> format = sniffImageFormat(bytes);
    if (!format) {
        return std::nullopt;
    }
    return *format == ImageFormat::Png ? readPngHeader(bytes) : readJpegHeader(bytes);
}

} // namespace brimolt::image
