#pragma once

#include <cstdint>

namespace brimolt::image {

// The size of a bitmap in pixels (not in points; see ImageData::scale).
struct PixelSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;

    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

} // namespace brimolt::image
