#pragma once

#include "image/rgba_pixels.h"

#include <cstdint>
#include <span>
#include <vector>

namespace brimolt::image {

// Decodes a whole JPEG (greyscale, YCbCr, RGB or CMYK/YCCK; baseline, extended or progressive) to
// 8-bit RGBA with alpha 255. Decoding is strict: any sign of damage the decoder reports (truncated
// data, corrupt entropy-coded data, which it would otherwise paint over in grey) gives an empty
// bitmap, as do a size beyond image_limits.h and a stream of more than kMaxJpegScans scans. Nothing
// is printed.
RgbaPixels decodeJpeg(std::span<const std::uint8_t> bytes);

// A progressive JPEG may not have more scans than this (a known way to make decoders spin).
inline constexpr int kMaxJpegScans = 500;

// Encodes a bitmap as a baseline JFIF JPEG of the given quality (1 to 100, clamped). JPEG has no
// alpha: each pixel is drawn over black, as a premultiplied bitmap gives. The same pixels and
// quality always give the same bytes. An empty bitmap gives no bytes.
std::vector<std::uint8_t> encodeJpeg(const RgbaPixels& pixels, int quality);

} // namespace brimolt::image
