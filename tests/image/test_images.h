#pragma once

#include "../support/temporary_folder.h"
#include "image/rgba_pixels.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace brimolt::image::testing {

using Bytes = std::vector<std::uint8_t>;

// A bitmap whose every pixel differs from its neighbours: red follows x, green follows y, blue
// mixes both, alpha is 255 or, with `translucent`, varies too.
RgbaPixels patternPixels(std::uint32_t width, std::uint32_t height, bool translucent = false);

// A bitmap of smooth colour (suits JPEG, whose losses stay small on it).
RgbaPixels smoothPixels(std::uint32_t width, std::uint32_t height);

// The largest difference of any channel between two bitmaps of the same size.
int maxChannelDifference(const RgbaPixels& a, const RgbaPixels& b);

// PNG written straight through libpng, for colour types and options the encoder never produces.
// `samples` holds the rows as PNG stores them (packed, big-endian 16-bit), without filter bytes.
struct RawPng {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitDepth = 8;
    int colourType = 0; // PNG_COLOR_TYPE_*
    bool interlaced = false;
    std::vector<std::uint8_t> palette{};      // RGB triples, for palette images
    std::vector<std::uint8_t> transparency{}; // tRNS entries, for palette images
    Bytes samples{};
};
Bytes writeRawPng(const RawPng& png);

// JPEG written straight through libjpeg from greyscale (1 byte) or CMYK (4 bytes, Adobe-inverted)
// samples, or as a progressive RGB image.
Bytes writeGreyJpeg(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& grey);
Bytes writeInvertedCmykJpeg(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& cmyk);
Bytes writeProgressiveJpeg(const RgbaPixels& pixels);

using brimolt::test_support::TemporaryFolder;

} // namespace brimolt::image::testing
