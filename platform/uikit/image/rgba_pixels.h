#pragma once

#include "image/pixel_size.h"
#include "image/rgba.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace brimolt::image {

// A bitmap of 8-bit RGBA pixels with straight alpha, rows top to bottom, four bytes a pixel and
// no padding between rows. An empty bitmap (0 x 0) stands for "no pixels", as a failed decode gives.
class RgbaPixels {
  public:
    RgbaPixels() = default;

    // A bitmap of the given size, every pixel transparent black. A zero width or height gives an
    // empty bitmap; a size beyond the limits of image_limits.h throws std::length_error.
    RgbaPixels(std::uint32_t width, std::uint32_t height);

    // Adopts bytes laid out as described above; nullopt when their count does not fit the size.
    static std::optional<RgbaPixels> fromBytes(std::uint32_t width, std::uint32_t height,
                                               std::vector<std::uint8_t> bytes);

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    PixelSize size() const { return {width_, height_}; }
    bool empty() const { return bytes_.empty(); }
    std::size_t rowBytes() const { return std::size_t{width_} * 4; }

    std::span<const std::uint8_t> bytes() const { return bytes_; }
    std::span<std::uint8_t> bytes() { return bytes_; }
    std::span<const std::uint8_t> row(std::uint32_t y) const;
    std::span<std::uint8_t> row(std::uint32_t y);

    // Pixel access; coordinates outside the bitmap throw std::out_of_range.
    Rgba at(std::uint32_t x, std::uint32_t y) const;
    void set(std::uint32_t x, std::uint32_t y, Rgba pixel);

    // True when every pixel has alpha 255 (also for an empty bitmap).
    bool isOpaque() const;

    friend bool operator==(const RgbaPixels&, const RgbaPixels&) = default;

  private:
    std::size_t offsetOf(std::uint32_t x, std::uint32_t y) const;

    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    std::vector<std::uint8_t> bytes_;
};

} // namespace brimolt::image
