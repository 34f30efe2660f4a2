#pragma once

#include <cstdint>

namespace brimolt::image {

// One pixel: 8-bit red, green, blue and straight (not premultiplied) alpha.
struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend bool operator==(const Rgba&, const Rgba&) = default;
};

} // namespace brimolt::image
