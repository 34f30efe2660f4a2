#pragma once

#include "image/image_format.h"
#include "image/pixel_size.h"

#include <cstdint>
#include <optional>
#include <span>

namespace brimolt::image {

class ImageFile;

// What the head of an encoded image tells without decoding any pixel.
struct ImageHeader {
    ImageFormat format = ImageFormat::Png;
    PixelSize size;

    friend bool operator==(const ImageHeader&, const ImageHeader&) = default;
};

// Reads the format and pixel size: for PNG from the IHDR chunk (its checksum verified), for JPEG
// from the first start-of-frame segment, reached by walking the segments before it with every
// length checked against the end of the bytes. Gives nullopt for bytes that are not PNG or JPEG,
// for a truncated or inconsistent header, for a zero or over-limit size (image_limits.h), and for
// a JPEG coding process the decoder cannot decode (lossless, hierarchical, 12-bit, or a number
// of colour components other than 1, 3 or 4).
std::optional<ImageHeader> readImageHeader(std::span<const std::uint8_t> bytes);

// The same from a file as it is now, reading only where the header's fields are, a few kilobytes at
// a time: the long segments a JPEG may carry before its frame (an embedded thumbnail, a colour
// profile) are stepped over unread, and nothing after the header is read.
std::optional<ImageHeader> readImageHeader(const ImageFile& file);

} // namespace brimolt::image
