/*
 * Checks ImageData, which is made from a file, from bytes or from pixels. When made from a file or
 * bytes it learns its format and pixel size from the header at once, and decodes its pixels only
 * on the first call to pixels(). After that it keeps returning that one bitmap, and a failed
 * decode leaves it empty. An image made from a file holds that file open until it is drawn or
 * released, and reads the file's content as it stands at drawing time, even if the name has been
 * changed. The tests also cover the scale taken from a file name, the point size that follows from
 * it, the PNG and JPEG representations, and several threads asking for the first decode at once.
 */
#include "image/image_data.h"
#include "image/image_scale.h"
#include "image/jpeg_codec.h"
#include "image/png_codec.h"
#include "test_images.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

namespace brimolt::image {
namespace {

using testing::Bytes;

class ImageDataFiles : public ::testing::Test {
  protected:
    // Google Test builds the fixture again for each test, so each test gets its own empty folder.
    testing::TemporaryFolder folder;
};

TEST_F(ImageDataFiles, ReadsSizeAtOnceAndDecodesOnFirstAskForPixels) {
    const RgbaPixels pixels = testing::smoothPixels(24, 10);
    struct Case {
        std::string name;
        Bytes bytes;
        ImageFormat format;
        // This is the largest channel difference allowed after decoding. It is 0 for lossless PNG,
        // and 10 for JPEG at quality 95.
        int tolerance;
    };
    const std::vector<Case> cases{
        {"wall.png", encodePng(pixels), ImageFormat::Png, 0},
        {"wall.jpg", encodeJpeg(pixels, 95), ImageFormat::Jpeg, 10},
        {"wall.bin", encodePng(pixels), ImageFormat::Png, 0}, // the contents decide, not the name
    };
    for (const Case& c : cases) {
        const auto image = ImageData::fromFile(folder.write(c.name, c.bytes));
        ASSERT_NE(image, nullptr) << c.name;
        EXPECT_EQ(image->sourceFormat(), c.format) << c.name;
        EXPECT_EQ(image->pixelSize(), (PixelSize{24, 10})) << c.name;
        EXPECT_EQ(image->pointSize(), (PointSize{24, 10})) << c.name;
        // Only the header has been read so far: size and format are known with no decode.
        EXPECT_FALSE(image->isDecoded()) << c.name;

        const RgbaPixels& decoded = image->pixels();
        EXPECT_TRUE(image->isDecoded()) << c.name;
        ASSERT_EQ(decoded.size(), pixels.size()) << c.name;
        EXPECT_LE(testing::maxChannelDifference(decoded, pixels), c.tolerance) << c.name;
        // The second call returns the same object, so the first decode is cached and not done
        // again.
        EXPECT_EQ(&image->pixels(), &decoded) << c.name;
    }
}

TEST_F(ImageDataFiles, DecodesTheExactPixelsOfATinyPng) {
    const RgbaPixels pixels = testing::patternPixels(3, 2, true);
    const auto image = ImageData::fromFile(folder.write("tiny.png", encodePng(pixels)));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixels(), pixels);
    // One pixel is checked against fixed values, so the test still fails if the encoder and
    // decoder get the pattern wrong in the same way.
    EXPECT_EQ(image->pixels().at(2, 1), (Rgba{85, 60, 87, 97}));
}

TEST_F(ImageDataFiles, WhatIsNotAnImageFileGivesNothing) {
    const Bytes png = encodePng(testing::patternPixels(8, 8));
    const Bytes jpeg = encodeJpeg(testing::smoothPixels(8, 8), 80);
    const std::string text = "<plist><dict/></plist>";
    // A folder is named like a PNG file, so the extension alone must not be taken as proof of an
    // image.
    std::filesystem::create_directory(folder.path() / "Folder.png");
    // A 20-byte PNG ends before its 33-byte header is complete, so no size can be read and no
    // image is made.
    const std::vector<std::filesystem::path> paths{
        folder.write("Wallpaper.plist", Bytes(text.begin(), text.end())),
        folder.write("empty.png", Bytes{}),
        folder.write("cut.png", Bytes(png.begin(), png.begin() + 20)),
        folder.write("cut.jpg", Bytes(jpeg.begin(), jpeg.begin() + 10)),
        folder.path() / "missing.png",
        folder.path() / "Folder.png",
    };
    for (const auto& path : paths) {
        EXPECT_EQ(ImageData::fromFile(path), nullptr) << path;
    }
}

TEST_F(ImageDataFiles, DamagedPixelDataKeepsTheSizeButHasNoPixels) {
    const Bytes png = encodePng(testing::patternPixels(30, 30));
    const Bytes jpeg = encodeJpeg(testing::smoothPixels(30, 30), 90);
    // The PNG is cut at 60 bytes, past its header, and the JPEG loses its last 100 bytes. Both
    // keep a readable size, so an image is made, but it has no pixels to decode.
    for (const Bytes& cut : {Bytes(png.begin(), png.begin() + 60), Bytes(jpeg.begin(), jpeg.end() - 100)}) {
        const auto image = ImageData::fromFile(folder.write("damaged", cut));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->pixelSize(), (PixelSize{30, 30}));
        EXPECT_TRUE(image->pixels().empty());
        // The failed decode still counts as decoded, so pixels() gives the empty bitmap again
        // rather than trying once more.
        EXPECT_TRUE(image->isDecoded());
        // With no pixels, both encoders give empty bytes instead of an image of the stated size.
        EXPECT_TRUE(image->pngRepresentation().empty());
        EXPECT_TRUE(image->jpegRepresentation(0.8).empty());
    }
}

// An image made from a file holds the file, not its bytes, until it is drawn: as a mapped file, it
// is read when the pixels are asked for, from the file it was made from whatever became of the name.
TEST_F(ImageDataFiles, ReadsItsOwnFileWhenDrawnAsAMappingWould) {
    const RgbaPixels before = testing::patternPixels(6, 4);
    const RgbaPixels after = testing::patternPixels(6, 4, true);
    const Bytes afterPng = encodePng(after);
    struct Case {
        std::string name;
        std::function<void(const std::filesystem::path&)> change;
        std::optional<RgbaPixels> drawn; // nullopt: no pixels
    };
    // Removing, renaming or replacing the file by renaming over its name leaves the opened file
    // intact, so the old pixels are drawn. Writing into that same file changes what is drawn.
    // Shortening it to 40 or 0 bytes loses the pixels, but not the size read at creation.
    const std::vector<Case> cases{
        {"removed", [](const auto& path) { std::filesystem::remove(path); }, before},
        {"renamed", [](const auto& path) { std::filesystem::rename(path, path.string() + ".old"); }, before},
        {"replaced under its name",
         [&](const auto& path) { std::filesystem::rename(folder.write("new.png", afterPng), path); }, before},
        {"rewritten in place",
         [&](const auto& path) {
             // Opening with in|out does not truncate, so the writes go into the same file the
             // image holds. Opening with out alone would empty the file first.
             std::ofstream out(path, std::ios::binary | std::ios::in | std::ios::out);
             out.write(reinterpret_cast<const char*>(afterPng.data()),
                       static_cast<std::streamsize>(afterPng.size()));
         },
         after},
        {"cut short", [](const auto& path) { std::filesystem::resize_file(path, 40); }, std::nullopt},
        {"emptied", [](const auto& path) { std::filesystem::resize_file(path, 0); }, std::nullopt},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh wall.png holding the "before" pixels.
        const std::filesystem::path path = folder.write("wall.png", encodePng(before));
        const auto image = ImageData::fromFile(path);
        ASSERT_NE(image, nullptr) << c.name;
        c.change(path);
        EXPECT_EQ(image->pixelSize(), (PixelSize{6, 4})) << c.name;
        if (c.drawn) {
            EXPECT_EQ(image->pixels(), *c.drawn) << c.name;
        } else {
            EXPECT_TRUE(image->pixels().empty()) << c.name;
        }
        // Clears the ".old" file the "renamed" case leaves behind. For the other cases nothing
        // exists, and remove simply returns false.
        std::filesystem::remove(path.string() + ".old");
    }
}

// Counts this process's open descriptors on Linux. The descriptor the iteration itself uses is
// present in every count, so only differences between counts are compared.
std::size_t openDescriptors() {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                                  std::filesystem::directory_iterator{}));
}

// Each image not yet drawn holds its file open; drawing it or letting it go closes the file, and
// a file that gives no image is not kept open at all.
TEST_F(ImageDataFiles, HoldsItsFileOnlyUntilDrawn) {
    const std::filesystem::path png = folder.write("wall.png", encodePng(testing::patternPixels(8, 8)));
    const std::filesystem::path text =
        folder.write("notes.png", Bytes{'n', 'o', 't', 'e', 's', '.', '.', '.'});
    const std::size_t before = openDescriptors();

    auto drawn = ImageData::fromFile(png);
    auto dropped = ImageData::fromFile(png);
    ASSERT_NE(drawn, nullptr);
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(ImageData::fromFile(text), nullptr);
    // Two images from the same file add two descriptors. The text file that gives no image adds
    // none.
    EXPECT_EQ(openDescriptors(), before + 2);

    EXPECT_FALSE(drawn->pixels().empty());
    // Drawing releases the file of that image only.
    EXPECT_EQ(openDescriptors(), before + 1);
    dropped.reset();
    // Releasing an undrawn image closes its file too, bringing the count back to the start.
    EXPECT_EQ(openDescriptors(), before);
}

// Files that are no regular file are turned down without waiting on them.
TEST_F(ImageDataFiles, APipeIsNoImageAndIsNotWaitedOn) {
    const std::filesystem::path pipe = folder.path() / "pipe.png";
    // Opening a FIFO for reading blocks until a writer appears. If the file type were not checked
    // before opening, this test would hang instead of failing.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(ImageData::fromFile(pipe), nullptr);
}

TEST(ImageScale, ComesFromTheFileName) {
    // Per these cases, only "@2x" in the last path component counts, placed right before the
    // extension, before a "~device" suffix or at the end. "@2xl", a folder named "@2x" and "@3x"
    // all give 1.
    const std::vector<std::pair<std::string, double>> cases{
        {"Icon.png", 1},
        {"Icon@2x.png", 2},
        {"Icon@2x~ipad.png", 2},
        {"Icon~iphone.png", 1},
        {"Icon@2x", 2},
        {"Icon@2xl.png", 1},
        {"/x/Retina@2x/Icon.png", 1},
        {"/x/y/Icon@2x.jpg", 2},
        {"Lake.thumbnail.png", 1},
        {"Icon@3x.png", 1},
    };
    for (const auto& [name, scale] : cases) {
        EXPECT_EQ(scaleFromFileName(name), scale) << name;
    }
}

TEST_F(ImageDataFiles, ScaleSetsThePointSize) {
    const Bytes png = encodePng(testing::patternPixels(60, 40));
    const auto retina = ImageData::fromFile(folder.write("Icon@2x.png", png));
    ASSERT_NE(retina, nullptr);
    EXPECT_EQ(retina->scale(), 2.0);
    EXPECT_EQ(retina->pixelSize(), (PixelSize{60, 40}));
    // The point size is the pixel size divided by the scale: 60 by 40 pixels at scale 2 gives 30
    // by 20 points.
    EXPECT_EQ(retina->pointSize(), (PointSize{30, 20}));
    // A scale of zero or below is taken as 1.
    EXPECT_EQ(ImageData::fromBytes(png, 0.0)->scale(), 1.0);
    EXPECT_EQ(ImageData::fromBytes(png, -2.0)->scale(), 1.0);
}

TEST(ImageData, MadeFromPixelsIsDecodedFromTheStart) {
    const RgbaPixels pixels = testing::patternPixels(5, 4, true);
    const auto image = ImageData::fromPixels(pixels, 2.0);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->isDecoded());
    EXPECT_EQ(image->sourceFormat(), std::nullopt);
    // 5 by 4 pixels at scale 2 gives 2.5 by 2 points, so point sizes can be fractional.
    EXPECT_EQ(image->pointSize(), (PointSize{2.5, 2}));
    EXPECT_EQ(image->pixels(), pixels);
    // An empty bitmap gives no image.
    EXPECT_EQ(ImageData::fromPixels(RgbaPixels{}), nullptr);
}

TEST(ImageData, FromBytesRejectsWhatHasNoImageHeader) {
    EXPECT_EQ(ImageData::fromBytes({}), nullptr);
    // Only PNG and JPEG headers are recognised; a GIF signature gives nothing.
    EXPECT_EQ(ImageData::fromBytes({'G', 'I', 'F', '8', '9', 'a'}), nullptr);
    EXPECT_NE(ImageData::fromBytes(encodePng(testing::patternPixels(2, 2))), nullptr);
}

// The representations load back as images with the same pixels (exactly for PNG), whatever the
// image was made from, and the same image always gives the same bytes.
TEST(ImageData, RepresentationsRoundTrip) {
    const RgbaPixels translucent = testing::patternPixels(17, 11, true);
    const RgbaPixels smooth = testing::smoothPixels(32, 16);
    const std::vector<std::shared_ptr<const ImageData>> images{
        ImageData::fromPixels(translucent),
        ImageData::fromBytes(encodePng(translucent)),
        ImageData::fromBytes(encodeJpeg(smooth, 90)),
    };
    for (const auto& image : images) {
        ASSERT_NE(image, nullptr);
        const Bytes png = image->pngRepresentation();
        // Two calls must give the same bytes, so encoding is deterministic.
        EXPECT_EQ(png, image->pngRepresentation());
        const auto reloaded = ImageData::fromBytes(png);
        ASSERT_NE(reloaded, nullptr);
        EXPECT_EQ(reloaded->sourceFormat(), ImageFormat::Png);
        // Even for a JPEG source, the PNG holds exactly the decoded pixels.
        EXPECT_EQ(reloaded->pixels(), image->pixels());
    }

    const auto opaque = ImageData::fromPixels(smooth);
    const Bytes jpeg = opaque->jpegRepresentation(0.9);
    EXPECT_EQ(jpeg, opaque->jpegRepresentation(0.9));
    const auto reloaded = ImageData::fromBytes(jpeg);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(reloaded->sourceFormat(), ImageFormat::Jpeg);
    EXPECT_LE(testing::maxChannelDifference(reloaded->pixels(), smooth), 10);
    // A lower quality gives fewer bytes.
    EXPECT_LT(opaque->jpegRepresentation(0.0).size(), opaque->jpegRepresentation(1.0).size());
    // Quality is clamped to the range 0 to 1: -3 encodes like 0, and 7 like 1.
    EXPECT_EQ(opaque->jpegRepresentation(-3.0), opaque->jpegRepresentation(0.0));
    EXPECT_EQ(opaque->jpegRepresentation(7.0), opaque->jpegRepresentation(1.0));
}

// Threads asking for the pixels of an undecoded image at the same time all get the one decoded
// bitmap, whether the image reads its file or holds its bytes (run under the thread sanitizer to
// see the decode is not raced).
TEST_F(ImageDataFiles, ConcurrentFirstRequestsShareOneDecode) {
    const RgbaPixels pixels = testing::patternPixels(64, 64, true);
    const Bytes png = encodePng(pixels);
    // One image reads its file and the other holds its bytes, and each must decode once under
    // contention.
    for (const auto& image :
         {ImageData::fromBytes(png), ImageData::fromFile(folder.write("wall.png", png))}) {
        ASSERT_NE(image, nullptr);
        constexpr int kThreads = 8;
        // Each thread writes only its own element, so the vector itself needs no lock.
        std::vector<const RgbaPixels*> seen(kThreads);
        {
            // Each jthread joins when destroyed at the end of this block, so all results are in
            // place before they are read below.
            std::vector<std::jthread> threads;
            for (int i = 0; i < kThreads; ++i) {
                threads.emplace_back([&, i] { seen[i] = &image->pixels(); });
            }
        }
        for (const RgbaPixels* result : seen) {
            // Every thread must have got the same address, that of the one cached bitmap.
            EXPECT_EQ(result, &image->pixels());
            EXPECT_EQ(*result, pixels);
        }
    }
}

} // namespace
} // namespace brimolt::image
