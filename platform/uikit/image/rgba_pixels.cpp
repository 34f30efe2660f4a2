/*
 * Implements RgbaPixels, a bitmap of 4 bytes a pixel stored row after row with no padding. A
 * bitmap is either empty or has a size within the image limits. Both ways of making a non-empty
 * bitmap check those limits first. Every pixel and row access goes through offsetOf, which throws
 * for coordinates outside the bitmap.
 */
#include "image/rgba_pixels.h"

#include "image/image_limits.h"

#include <stdexcept>
#include <utility>

namespace brimolt::image {

namespace {

bool withinLimits(std::uint32_t width, std::uint32_t height) {
    return width <= kMaxImageDimension && height <= kMaxImageDimension &&
           std::uint64_t{width} * height <= kMaxImagePixels;
}

} // namespace

RgbaPixels::RgbaPixels(std::uint32_t width, std::uint32_t height) {
    // Either side zero returns with nothing set, so a 0 by 100 request gives a bitmap with no
    // bytes.
    if (width == 0 || height == 0) {
        return;
    }
    if (!withinLimits(width, height)) {
        throw std::length_error("bitmap larger than the image limits");
    }
    width_ = width;
    height_ = height;
    // Zero-filled, so every pixel starts as transparent black.
    bytes_.assign(std::size_t{width} * height * 4, 0);
}

std::optional<RgbaPixels> RgbaPixels::fromBytes(std::uint32_t width, std::uint32_t height,
                                                std::vector<std::uint8_t> bytes) {
    if (width == 0 || height == 0) {
        // An empty size must come with no bytes, so fromBytes(0, 0, {1}) is refused.
        if (!bytes.empty()) {
            return std::nullopt;
        }
        return RgbaPixels{};
    }
    // The buffer must hold exactly 4 bytes a pixel: 3 by 2 needs 24.
    if (!withinLimits(width, height) || bytes.size() != std::size_t{width} * height * 4) {
        return std::nullopt;
    }
    RgbaPixels pixels;
    pixels.width_ = width;
    pixels.height_ = height;
    pixels.bytes_ = std::move(bytes);
    return pixels;
}

std::span<const std::uint8_t> RgbaPixels::row(std::uint32_t y) const {
    // Row y starts at the offset of pixel (0, y), so offsetOf throws for a y outside the bitmap,
    // and for any y on an empty bitmap.
    return std::span<const std::uint8_t>(bytes_).subspan(offsetOf(0, y), rowBytes());
}

std::span<std::uint8_t> RgbaPixels::row(std::uint32_t y) {
    return std::span<std::uint8_t>(bytes_).subspan(offsetOf(0, y), rowBytes());
}

Rgba RgbaPixels::at(std::uint32_t x, std::uint32_t y) const {
    const std::uint8_t* p = bytes_.data() + offsetOf(x, y);
    return {p[0], p[1], p[2], p[3]};
}

void RgbaPixels::set(std::uint32_t x, std::uint32_t y, Rgba pixel) {
    std::uint8_t* p = bytes_.data() + offsetOf(x, y);
    p[0] = pixel.r;
    p[1] = pixel.g;
    p[2] = pixel.b;
    p[3] = pixel.a;
}

bool RgbaPixels::isOpaque() const {
    // Checks every fourth byte, the alpha. An empty bitmap has none and counts as opaque.
    for (std::size_t i = 3; i < bytes_.size(); i += 4) {
        if (bytes_[i] != 255) {
            return false;
        }
    }
    return true;
}

std::size_t RgbaPixels::offsetOf(std::uint32_t x, std::uint32_t y) const {
    if (x >= width_ || y >= height_) {
        throw std::out_of_range("pixel outside the bitmap");
    }
    // The bounds check comes first, so the offset always lies within bytes_: pixel (2, 1) in a
    // 3-wide bitmap is at (1 × 3 + 2) × 4 = 20.
    return (std::size_t{y} * width_ + x) * 4;
}

} // namespace brimolt::image
