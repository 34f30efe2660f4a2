#pragma once

#include <cstddef>
#include <cstdint>

namespace brimolt::image {

// Bounds on what the image core accepts, so that a small hostile file cannot make it allocate
// gigabytes. A header announcing more than this is not an image.
inline constexpr std::uint32_t kMaxImageDimension = 16384;
inline constexpr std::uint64_t kMaxImagePixels = 64ull * 1024 * 1024; // 256 MiB as RGBA

// Files larger than this are not read as images at all.
inline constexpr std::size_t kMaxImageFileBytes = 64 * 1024 * 1024;

} // namespace brimolt::image
