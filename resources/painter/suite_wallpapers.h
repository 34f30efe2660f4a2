#pragma once

#include "image/rgba_pixels.h"

#include <cstdint>

namespace brimolt::resources {

// The suite's own wallpapers, painted at any size (the installed ones are phone size, 640 x 1136).

// A night sky over a ridge, with green and violet curtains of light and scattered stars.
image::RgbaPixels paintAurora(std::uint32_t width, std::uint32_t height);

// Layered sand dunes under a warm dusk sky with a low sun.
image::RgbaPixels paintDunes(std::uint32_t width, std::uint32_t height);

// Shallow turquoise water seen from above, with soft ripples spreading from two points.
image::RgbaPixels paintLagoon(std::uint32_t width, std::uint32_t height);

// Sparks rising from a red-orange glow in the dark.
image::RgbaPixels paintEmber(std::uint32_t width, std::uint32_t height);

} // namespace brimolt::resources
