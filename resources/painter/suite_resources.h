#pragma once

#include "painted_file.h"

#include <vector>

namespace brimolt::resources {

// The images the suite installs in its resource folder: the wallpapers under "Wallpapers/" (two
// PNG, two JPEG, 640 x 1136) and the "Save As Wallpaper" activity images for phones (60 x 60) and
// pads (76 x 76). The same build always paints the same bytes.
std::vector<PaintedFile> paintSuiteResources();

} // namespace brimolt::resources
