#include "suite_resources.h"
#include "system_wallpapers.h"

#include "image/image_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

namespace brimolt::resources {
namespace {

using image::ImageData;
using image::ImageFormat;
using image::PixelSize;

std::set<std::string> splitList(const std::string& list) {
    std::set<std::string> names;
    std::istringstream in(list);
    for (std::string name; std::getline(in, name, ',');) {
        names.insert(name);
    }
    return names;
}

std::set<std::string> pathsOf(const std::vector<PaintedFile>& files) {
    std::set<std::string> paths;
    for (const PaintedFile& file : files) {
        paths.insert(file.relativePath);
    }
    return paths;
}

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> listOf(const std::string& list) {
    const std::set<std::string> names = splitList(list);
    return {names.begin(), names.end()};
}

// Painting the whole set is slow (seconds, longer under sanitizers), so one test paints and shows
// that the built folders hold exactly what it paints; the others inspect the built folders.
TEST(ResourcePainting, IsReproducibleAndMatchesTheBuiltFolders) {
    const std::vector<std::tuple<std::string, std::string, std::vector<PaintedFile>>> sets{
        {BRIMOLT_RESOURCES_DIR, BRIMOLT_SUITE_RESOURCE_FILES, paintSuiteResources()},
        {BRIMOLT_SYSTEM_WALLPAPERS_DIR, BRIMOLT_SYSTEM_WALLPAPER_FILES, paintSystemWallpapers()},
    };
    for (const auto& [folder, declared, files] : sets) {
        // The build declares the painter's outputs so that it repaints only when needed: a file
        // painted but not declared would never be rebuilt, one declared but not painted always.
        EXPECT_EQ(pathsOf(files), splitList(declared)) << folder;
        // The built files come from another run of the painter.
        for (const PaintedFile& file : files) {
            EXPECT_TRUE(readFile(std::filesystem::path(folder) / file.relativePath) == file.bytes)
                << "built file differs: " << file.relativePath;
        }
    }
}

class PaintedResources : public ::testing::Test {
  protected:
    static std::map<std::string, std::shared_ptr<const ImageData>> imagesIn(const std::string& folder,
                                                                            const std::string& list) {
        std::map<std::string, std::shared_ptr<const ImageData>> images;
        for (const std::string& name : listOf(list)) {
            images[name] = ImageData::fromFile(std::filesystem::path(folder) / name);
        }
        return images;
    }
    const std::map<std::string, std::shared_ptr<const ImageData>> suite =
        imagesIn(BRIMOLT_RESOURCES_DIR, BRIMOLT_SUITE_RESOURCE_FILES);
    const std::map<std::string, std::shared_ptr<const ImageData>> system =
        imagesIn(BRIMOLT_SYSTEM_WALLPAPERS_DIR, BRIMOLT_SYSTEM_WALLPAPER_FILES);
};

TEST_F(PaintedResources, SuiteWallpapersAreOpaquePhoneSizedPngAndJpeg) {
    const auto& images = suite;
    const std::vector<std::pair<std::string, ImageFormat>> wallpapers{
        {"Wallpapers/Aurora.png", ImageFormat::Png},
        {"Wallpapers/Dunes.jpg", ImageFormat::Jpeg},
        {"Wallpapers/Lagoon.png", ImageFormat::Png},
        {"Wallpapers/Ember.jpg", ImageFormat::Jpeg},
    };
    for (const auto& [name, format] : wallpapers) {
        const auto& image = images.at(name);
        ASSERT_NE(image, nullptr) << name;
        EXPECT_EQ(image->sourceFormat(), format) << name;
        EXPECT_EQ(image->pixelSize(), (PixelSize{640, 1136})) << name;
        EXPECT_TRUE(image->pixels().isOpaque()) << name;
    }
    // Different pictures, not one picture four times.
    EXPECT_NE(images.at("Wallpapers/Aurora.png")->pixels(), images.at("Wallpapers/Lagoon.png")->pixels());
}

// Activity images are templates: only alpha counts, so the glyph is black on transparent, with
// smoothed edges and an empty margin.
TEST_F(PaintedResources, ActivityIconsAreBlackGlyphsOnTransparentSquares) {
    const auto& images = suite;
    for (const auto& [name, side] :
         {std::pair{"WALPActivityiPhone.png", 60u}, {"WALPActivityIpad.png", 76u}}) {
        const auto& image = images.at(name);
        ASSERT_NE(image, nullptr) << name;
        EXPECT_EQ(image->pixelSize(), (PixelSize{side, side})) << name;
        EXPECT_EQ(image->scale(), 1.0) << name;
        const image::RgbaPixels& pixels = image->pixels();
        std::size_t solid = 0, partial = 0;
        for (std::uint32_t y = 0; y < side; ++y) {
            for (std::uint32_t x = 0; x < side; ++x) {
                const image::Rgba p = pixels.at(x, y);
                EXPECT_EQ((image::Rgba{p.r, p.g, p.b, 0}), (image::Rgba{}))
                    << name << " at " << x << "," << y;
                solid += p.a == 255;
                partial += p.a > 0 && p.a < 255;
            }
        }
        EXPECT_EQ(pixels.at(0, 0).a, 0) << name;
        EXPECT_EQ(pixels.at(side - 1, side - 1).a, 0) << name;
        EXPECT_GT(solid, side * side / 8) << name;
        EXPECT_GT(partial, 0u) << name;
    }
}

// The wallpaper browser sorts a system folder by name: "thumbnail" marks a thumbnail, "default"
// an entry to drop, anything else is a photo, image or not.
// The chat lock's padlocks sit on the white of a row's swipe options: two different glyphs,
// coloured, with transparent corners.
TEST_F(PaintedResources, PadlocksAreTwoDifferentGlyphsOnTransparentSquares) {
    const auto& closed = suite.at("lockIcon1.png");
    const auto& open = suite.at("unlockIcon1.png");
    ASSERT_NE(closed, nullptr);
    ASSERT_NE(open, nullptr);
    for (const auto& image : {closed, open}) {
        EXPECT_EQ(image->pixelSize(), (PixelSize{60, 60}));
        EXPECT_EQ(image->pixels().at(0, 0).a, 0);
        EXPECT_FALSE(image->pixels().isOpaque());
    }
    EXPECT_NE(closed->pixels(), open->pixels());
}

TEST_F(PaintedResources, SystemFoldersHoldWallpapersThumbnailsADefaultAndANonImage) {
    const auto& images = system;
    for (const auto& [device, size] :
         {std::pair{"iPhone", PixelSize{320, 568}}, {"iPad", PixelSize{384, 512}}}) {
        std::size_t photos = 0, thumbnails = 0, defaults = 0, nonImages = 0;
        for (const auto& [path, image] : images) {
            if (!path.starts_with(std::string(device) + "/")) {
                continue;
            }
            if (image == nullptr) {
                ++nonImages;
                EXPECT_EQ(path, std::string(device) + "/Wallpaper.plist");
                continue;
            }
            EXPECT_EQ(image->sourceFormat(), ImageFormat::Png) << path;
            if (path.find("thumbnail") != std::string::npos) {
                ++thumbnails;
                EXPECT_EQ(image->pixelSize(), (PixelSize{80, 80})) << path;
            } else {
                ++(path.find("default") != std::string::npos ? defaults : photos);
                EXPECT_EQ(image->pixelSize(), size) << path;
            }
        }
        EXPECT_EQ(photos, 3u) << device;
        EXPECT_EQ(thumbnails, 3u) << device;
        EXPECT_EQ(defaults, 1u) << device;
        EXPECT_EQ(nonImages, 1u) << device;
    }
}

} // namespace
} // namespace brimolt::resources
