#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace brimolt::bench {

// A folder of system wallpapers as the simulator installs them (BRIMOLT_SYSTEM_WALLPAPERS_DIR):
// `count` files named "Photo-NN.jpg" in its iPhone/ subfolder and nothing else, so that the
// phone's wallpaper screen lists every one of them as a photo.

// Each file a camera-sized JPEG of `width` x `height` pixels of fine-grained detail, so that it
// compresses about as little as a photograph does. One picture is encoded and written `count`
// times. Answers the size of one file.
std::uintmax_t writeJpegWallpapers(const std::filesystem::path& folder, std::size_t count,
                                   std::uint32_t width, std::uint32_t height);

// Each file empty.
void writeEmptyWallpapers(const std::filesystem::path& folder, std::size_t count);

} // namespace brimolt::bench
