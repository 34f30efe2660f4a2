#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace brimolt::image {

// The encoded formats the image core reads and writes.
enum class ImageFormat { Png, Jpeg };

// Recognises a format by the signature at the start of the bytes alone; nullopt for anything else.
std::optional<ImageFormat> sniffImageFormat(std::span<const std::uint8_t> bytes);

// "png" or "jpeg".
std::string_view imageFormatName(ImageFormat format);

} // namespace brimolt::image
