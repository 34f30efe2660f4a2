/*
 * Reads an encoded image's format and pixel size from its first bytes, taking them from a span in
 * memory or from an open file. Both entry points wrap their input in a source with the same size()
 * and at(offset, count) calls and pass it to one template. That template, readHeader, sniffs the
 * signature and hands the source to the PNG or JPEG reader. The file source keeps one window of
 * bytes and refills it when a request falls outside it, so a returned pointer is valid only until
 * the next at call. The size limits are the decoders' own, from image_limits.h.
 */
#include "image/image_header.h"

#include "image/image_file.h"
#include "image/image_limits.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace brimolt::image {

namespace {

// The header readers below ask their source for `count` bytes at an offset and get a pointer to
// them, or nullptr when the bytes reach past the end.

class MemorySource {
  public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::size_t size() const { return bytes_.size(); }
    const std::uint8_t* at(std::size_t offset, std::size_t count) const {
        // Checking offset <= size first and then count <= size - offset keeps a huge offset or
        // count from overflowing a sum. For example offset 10 with count 3 on 12 bytes gives
        // nullptr.
        return offset <= bytes_.size() && count <= bytes_.size() - offset ? bytes_.data() + offset : nullptr;
    }

  private:
    std::span<const std::uint8_t> bytes_;
};

// Reads the file a window of a few kilobytes at a time where the reader asks, so that long
// segments stepped over are never read. The size is the file's when reading begins.
class FileSource {
  public:
    explicit FileSource(const ImageFile& file) : file_(file), size_(file.size()) {}
    std::uint64_t size() const { return size_; }
    const std::uint8_t* at(std::uint64_t offset, std::size_t count) {
        // The same overflow-free bounds test, made against the size taken at construction, so a
        // file that has grown since is still read as its old size.
        if (offset > size_ || count > size_ - offset) {
            return nullptr;
        }
        // A request lying wholly inside the current window is served from it. The window starts
        // empty, so the first request for any bytes reads the file.
        if (offset >= windowStart_ && offset - windowStart_ + count <= window_.size()) {
            return window_.data() + (offset - windowStart_);
        }
        constexpr std::size_t kWindowBytes = 4096;
        // The window is 4096 bytes, or count if that is larger, but never runs past the recorded
        // size: asking for 12 bytes at offset 10000 of a 12000-byte file reads 2000.
        window_.resize(
            static_cast<std::size_t>(std::min<std::uint64_t>(std::max(count, kWindowBytes), size_ - offset)));
        // Shrinking to what was actually read means a file cut shorter since size() was taken
        // gives a short window and then nullptr, never bytes left over from an earlier read.
        window_.resize(file_.readAt(offset, window_));
        windowStart_ = offset;
        return window_.size() >= count ? window_.data() : nullptr;
    }

  private:
    const ImageFile& file_;
    std::uint64_t size_;
    std::uint64_t windowStart_ = 0;
    std::vector<std::uint8_t> window_;
};

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::uint16_t bigEndian16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

bool acceptableSize(std::uint32_t width, std::uint32_t height) {
    // The product is taken in 64 bits: 16384 by 16384 passes both dimension tests, but its
    // 268435456 pixels exceed kMaxImagePixels of 67108864.
    return width > 0 && height > 0 && width <= kMaxImageDimension && height <= kMaxImageDimension &&
           std::uint64_t{width} * height <= kMaxImagePixels;
}

// Accepts only the colour type and bit depth pairs the PNG specification allows; an unknown colour
// type is refused.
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
template <typename Source> std::optional<ImageHeader> readPngHeader(Source& source) {
    // 33 bytes in all, so any input shorter than the signature plus a complete IHDR chunk fails
    // here.
    constexpr std::size_t kHeaderEnd = 8 + 4 + 4 + 13 + 4;
    const std::uint8_t* head = source.at(0, kHeaderEnd);
    if (head == nullptr) {
        return std::nullopt;
    }
    const std::uint8_t* chunk = head + 8;
    if (bigEndian32(chunk) != 13 || std::memcmp(chunk + 4, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    const std::uint8_t* data = chunk + 8;
    // The CRC covers the chunk type and data but not the length field, hence the 17 bytes starting
    // at chunk + 4.
    const uLong checksum = crc32(crc32(0L, Z_NULL, 0), chunk + 4, 4 + 13);
    if (bigEndian32(data + 13) != checksum) {
        return std::nullopt;
    }
    const std::uint32_t width = bigEndian32(data);
    const std::uint32_t height = bigEndian32(data + 4);
    const std::uint8_t depth = data[8];
    const std::uint8_t colourType = data[9];
    // Compression method and filter method must both be 0, and the interlace method 0 or 1.
    const bool standardMethods = data[10] == 0 && data[11] == 0 && (data[12] == 0 || data[12] == 1);
    if (!acceptableSize(width, height) || !validPngDepth(colourType, depth) || !standardMethods) {
        return std::nullopt;
    }
    return ImageHeader{ImageFormat::Png, {width, height}};
}

bool isStartOfFrame(std::uint8_t marker) {
    // C4, C8 and CC lie in the frame range but are the Huffman table, reserved and arithmetic
    // conditioning markers, so the walk passes over them like any other segment.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Baseline, extended sequential and progressive, with Huffman or arithmetic coding.
bool isDecodableFrame(std::uint8_t marker) {
    return marker == 0xC0 || marker == 0xC1 || marker == 0xC2 || marker == 0xC9 || marker == 0xCA;
}

template <typename Source> std::optional<ImageHeader> readJpegHeader(Source& source) {
    auto byteAt = [&source](std::uint64_t offset) -> int {
        const std::uint8_t* byte = source.at(offset, 1);
        return byte != nullptr ? *byte : -1;
    };
    // At the top of each pass pos must be on the 0xFF that starts the next marker; anything else
    // is refused.
    std::uint64_t pos = 2; // past the start-of-image marker
    while (true) {
        if (byteAt(pos) != 0xFF) {
            return std::nullopt;
        }
        int next = 0;
        // When the loop ends, pos is on the marker byte. Running off the end makes byteAt give -1,
        // which also ends the loop and is refused just below.
        while ((next = byteAt(pos)) == 0xFF) { // fill bytes may pad any marker
            ++pos;
        }
        if (next < 0) {
            return std::nullopt;
        }
        const auto marker = static_cast<std::uint8_t>(next);
        ++pos;
        // TEM and the restart markers carry no length field, so the walk goes straight on to the
        // next marker.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue; // markers without a segment
        }
        if (marker == 0x00 || marker == 0xD8 || marker == 0xD9 || marker == 0xDA) {
            return std::nullopt; // stray byte, second start, or the end / scan before any frame
        }
        const std::uint8_t* lengthBytes = source.at(pos, 2);
        if (lengthBytes == nullptr) {
            return std::nullopt;
        }
        const std::size_t length = bigEndian16(lengthBytes);
        // The length counts its own two bytes, so a value below 2 is malformed. Testing it against
        // size - pos (pos is within size, since the length bytes were read) keeps a segment from
        // claiming bytes past the end: length 16 at pos 4 needs at least 20 bytes.
        if (length < 2 || length > source.size() - pos) {
            return std::nullopt;
        }
        if (isStartOfFrame(marker)) {
            // precision (1) height (2) width (2) components (1), then 3 bytes a component.
            if (!isDecodableFrame(marker) || length < 8) {
                return std::nullopt;
            }
            // Only the six fixed fields are read. The component bytes are checked only through the
            // exact length test below: three components need length 17.
            const std::uint8_t* frame = source.at(pos + 2, 6);
            if (frame == nullptr) {
                return std::nullopt;
            }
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
        // Skips the whole segment, length field included, landing where the next marker must
        // start; with a file source the skipped bytes are never read.
        pos += length;
    }
}

template <typename Source> std::optional<ImageHeader> readHeader(Source& source) {
    constexpr std::size_t kLongestSignature = 8;
    // A source shorter than 8 bytes is sniffed on what it has. A 3-byte JPEG prefix is recognised
    // and then fails in the segment walk.
    const auto signatureBytes =
        static_cast<std::size_t>(std::min<std::uint64_t>(source.size(), kLongestSignature));
    const std::uint8_t* signature = source.at(0, signatureBytes);
    const std::optional<ImageFormat> format =
        signature != nullptr ? sniffImageFormat({signature, signatureBytes}) : std::nullopt;
    if (!format) {
        return std::nullopt;
    }
    return *format == ImageFormat::Png ? readPngHeader(source) : readJpegHeader(source);
}

} // namespace

std::optional<ImageHeader> readImageHeader(std::span<const std::uint8_t> bytes) {
    MemorySource source(bytes);
    return readHeader(source);
}

std::optional<ImageHeader> readImageHeader(const ImageFile& file) {
    // The source holds a reference to file and lives only for this call.
    FileSource source(file);
    return readHeader(source);
}

} // namespace brimolt::image
