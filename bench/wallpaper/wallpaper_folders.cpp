/*
 * Writes a folder of identical wallpaper files under folder/iPhone/, named Photo-00.jpg,
 * Photo-01.jpg and so on. The files are either copies of one encoded JPEG or empty files.
 * detailedPicture makes the pixels from a gradient with seeded noise, so each run writes the same
 * picture. writeFile throws when the bytes could not be written, so a half-built folder never goes
 * unnoticed.
 */
#include "wallpaper_folders.h"

#include "image/jpeg_codec.h"
#include "image/rgba_pixels.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace brimolt::bench {

namespace {

std::filesystem::path photoPath(const std::filesystem::path& folder, std::size_t index) {
    char name[32];
    // "%02zu" pads the index to two digits: index 7 gives "Photo-07.jpg", index 123 gives
    // "Photo-123.jpg"; 32 bytes hold any size_t in this pattern.
    std::snprintf(name, sizeof name, "Photo-%02zu.jpg", index);
    return folder / "iPhone" / name;
}

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    // Checked after the flush, so a failed open, write or flush, each of which sets the stream's
    // fail state, ends in the exception.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// A smooth gradient under noise: detail everywhere, as a photograph of leaves or gravel has.
image::RgbaPixels detailedPicture(std::uint32_t width, std::uint32_t height) {
    image::RgbaPixels pixels(width, height);
    // A fixed seed gives the same noise, and so the same encoded bytes, at every run.
    std::mt19937 random(0x9a11e7);
    std::uniform_int_distribution<int> noise(-48, 48);
    auto channel = [&](int base) {
        // Noise of up to 48 either way is clamped into 0..255, so near the dark and bright ends of
        // the gradient it is cut off on one side.
        return static_cast<std::uint8_t>(std::clamp(base + noise(random), 0, 255));
    };
    for (std::uint32_t y = 0; y < height; ++y) {
        std::uint8_t* row = pixels.row(y).data();
        for (std::uint32_t x = 0; x < width; ++x) {
            // Red rises with x and green with y: for width 4000, x = 2000 gives a base of 2000 *
            // 255 / 4000 = 127 before the noise is added.
            row[4 * x + 0] = channel(static_cast<int>(x * 255 / width));
            row[4 * x + 1] = channel(static_cast<int>(y * 255 / height));
            row[4 * x + 2] = channel(128);
            row[4 * x + 3] = 255;
        }
    }
    return pixels;
}

} // namespace

std::uintmax_t writeJpegWallpapers(const std::filesystem::path& folder, std::size_t count,
                                   std::uint32_t width, std::uint32_t height) {
    std::filesystem::create_directories(folder / "iPhone");
    // The picture is encoded once and the same bytes are written for every file; with count 0 the
    // folder is still made and the size of one encoding is still answered.
    const std::vector<std::uint8_t> jpeg = image::encodeJpeg(detailedPicture(width, height), 93);
    for (std::size_t i = 0; i < count; ++i)
        writeFile(photoPath(folder, i), jpeg);
    return jpeg.size();
}

void writeEmptyWallpapers(const std::filesystem::path& folder, std::size_t count) {
    std::filesystem::create_directories(folder / "iPhone");
    for (std::size_t i = 0; i < count; ++i)
        writeFile(photoPath(folder, i), {});
}

} // namespace brimolt::bench
