/*
 * Recognises PNG and JPEG by fixed byte prefixes and names each format. The signature test looks
 * only at the leading bytes and never reads past the span it is given.
 */
#include "image/image_format.h"

#include <algorithm>
#include <array>

namespace brimolt::image {

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Start of image followed by the first byte of the next marker.
constexpr std::array<std::uint8_t, 3> kJpegSignature{0xFF, 0xD8, 0xFF};

template <std::size_t N>
bool startsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& prefix) {
    // The length test comes first, so std::equal never reads past a span shorter than the prefix:
    // a 2-byte span never matches the 3-byte JPEG signature.
    return bytes.size() >= N && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

} // namespace

std::optional<ImageFormat> sniffImageFormat(std::span<const std::uint8_t> bytes) {
    if (startsWith(bytes, kPngSignature)) {
        return ImageFormat::Png;
    }
    if (startsWith(bytes, kJpegSignature)) {
        return ImageFormat::Jpeg;
    }
    return std::nullopt;
}

std::string_view imageFormatName(ImageFormat format) {
    switch (format) {
    case ImageFormat::Png:
        return "png";
    case ImageFormat::Jpeg:
        return "jpeg";
    }
    // Reached only for a value outside the two enumerators, such as one cast from an integer.
    return "unknown";
}

} // namespace brimolt::image
