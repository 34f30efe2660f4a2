#pragma once

#include "painted_file.h"

#include <vector>

namespace brimolt::resources {

// The operating system's own wallpaper folders of the simulated devices, "iPhone/" (wallpapers of
// 320 x 568) and "iPad/" (384 x 512). Each holds, the way the system names them, three wallpapers
// "WallpaperN.png" each with its square 80 x 80 "WallpaperN.thumbnail.png", a "default.png", and a
// property list "Wallpaper.plist" that is no image. The same build always paints the same bytes.
std::vector<PaintedFile> paintSystemWallpapers();

} // namespace brimolt::resources
