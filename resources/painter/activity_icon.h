#pragma once

#include "image/rgba_pixels.h"

#include <cstdint>

namespace brimolt::resources {

// The "Save As Wallpaper" activity image: a framed picture of a mountain under a sun, drawn in
// black on a transparent square, since the share sheet uses an activity image as a template (only
// its alpha counts). `side` is the edge length in pixels (60 for phones, 76 for pads).
image::RgbaPixels paintWallpaperActivityIcon(std::uint32_t side);

} // namespace brimolt::resources
