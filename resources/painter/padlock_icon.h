#pragma once

#include "image/rgba_pixels.h"

#include <cstdint>

namespace brimolt::resources {

// The chat lock's padlocks, shown in a chat row's swipe options on white: a closed padlock
// (lockIcon1.png, the chat is locked) and an open one with its shackle lifted and swung aside
// (unlockIcon1.png). Dark blue on a transparent square of `side` pixels.
image::RgbaPixels paintPadlockIcon(std::uint32_t side, bool open);

} // namespace brimolt::resources
