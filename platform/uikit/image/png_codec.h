#pragma once

#include "image/rgba_pixels.h"

#include <cstdint>
#include <span>
#include <vector>

namespace brimolt::image {

// Decodes a whole PNG (any colour type, bit depth and interlacing) to 8-bit RGBA. Sample values are
// taken as stored (no gamma correction); 16-bit samples are scaled to 8 bits. Damaged or truncated
// data, a failed checksum, or a size beyond image_limits.h gives an empty bitmap; nothing is printed.
RgbaPixels decodePng(std::span<const std::uint8_t> bytes);

// Encodes a bitmap as a PNG: 8 bits a sample, not interlaced, RGB when every pixel is opaque and
// RGBA otherwise, no ancillary chunks (no time stamp), fixed compression settings, so the same
// pixels always give the same bytes. An empty bitmap gives no bytes.
std::vector<std::uint8_t> encodePng(const RgbaPixels& pixels);

} // namespace brimolt::image
