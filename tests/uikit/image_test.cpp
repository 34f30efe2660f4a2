// UIImage over the image core: files on the device, lazy decoding, the 2x variants, the main
// bundle, and real PNG and JPEG encodings.
#include "uikit_test_support.h"

#include "image/jpeg_codec.h"
#include "image/png_codec.h"
#include "uikit/ui_image.h"

namespace uikit::testing {
namespace {

namespace img = brimolt::image;

// Red is x*8, green y*8, blue 200 and alpha opaque. The largest image here, 24x16, reaches red 184
// and green 120, within a byte.
img::RgbaPixels gradient(std::uint32_t w, std::uint32_t h) {
    img::RgbaPixels p(w, h);
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            p.set(x, y, {static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 8), 200, 255});
    return p;
}

// Copies the encoded bytes into a string, the form writeFile takes.
std::string bytesOf(const std::vector<std::uint8_t>& v) {
    return std::string(v.begin(), v.end());
}

class UIImageTest : public AppTest {
  protected:
    // Before each test, writes a valid 12x8 PNG, a 16x10 JPEG at quality 90, a text file named
    // .png, and the PNG cut short.
    void SetUp() override {
        png = img::encodePng(gradient(12, 8));
        device().writeFile("/Library/Images/plain.png", bytesOf(png));
        device().writeFile("/Library/Images/photo.jpg", bytesOf(img::encodeJpeg(gradient(16, 10), 90)));
        device().writeFile("/Library/Images/notes.png", "not an image at all");
        std::string damaged = bytesOf(png);
        damaged.resize(damaged.size() - 20); // the header reads, the data does not
        device().writeFile("/Library/Images/damaged.png", damaged);
    }
    // Loads through imageWithContentsOfFile:; a null Ref means the load gave nil.
    Ref<> fromFile(const char* path) {
        return objc::send<Ref<>>(objc::objc_getClass("UIImage"),
                                 "imageWithContentsOfFile:", ns::str(path).get());
    }
    // The 12x8 encoding, reused by tests that write more files.
    std::vector<std::uint8_t> png;
};

TEST_F(UIImageTest, SizeIsReadAtOncePixelsOnFirstUseAndPngRoundTrips) {
    run([&] {
        Ref<> image = fromFile("/Library/Images/plain.png");
        ASSERT_TRUE(image);
        EXPECT_EQ(objc::send<objc::CGSize>(image, "size"), (objc::CGSize{12, 8}));
        EXPECT_EQ(objc::send<objc::CGFloat>(image, "scale"), 1.0);
        // Before any use only the header has been read.
        EXPECT_FALSE(imageData(image)->isDecoded());
        Ref<> data = UIImagePNGRepresentation(image);
        // Encoding the PNG forces decoding of the pixels.
        EXPECT_TRUE(imageData(image)->isDecoded());
        auto bytes = ns::bytes(data);
        EXPECT_EQ(img::decodePng(bytes), gradient(12, 8));
        // Read back through imageWithData:, the same picture.
        Ref<> again = objc::send<Ref<>>(objc::objc_getClass("UIImage"), "imageWithData:", data.get());
        EXPECT_EQ(imageData(again)->pixels(), gradient(12, 8));
    });
}

TEST_F(UIImageTest, JpegReadsAndEncodesBothWays) {
    run([&] {
        Ref<> image = fromFile("/Library/Images/photo.jpg");
        ASSERT_TRUE(image);
        EXPECT_EQ(objc::send<objc::CGSize>(image, "size"), (objc::CGSize{16, 10}));
        Ref<> data = UIImageJPEGRepresentation(image, 0.8);
        auto jpeg = ns::bytes(data);
        ASSERT_GE(jpeg.size(), 2u);
        EXPECT_EQ(jpeg[0], 0xFF);
        // 0xFF 0xD8 is the JPEG start-of-image marker.
        EXPECT_EQ(jpeg[1], 0xD8);
        // Only the size is compared, because JPEG does not keep pixels exactly.
        EXPECT_EQ(img::decodePng(ns::bytes(UIImagePNGRepresentation(image))).size(),
                  (img::PixelSize{16, 10}));
    });
}

TEST_F(UIImageTest, FilesThatAreNoImagesGiveNilAndDamagedOnesNoPixels) {
    run([&] {
        EXPECT_FALSE(fromFile("/Library/Images/notes.png"));
        EXPECT_FALSE(fromFile("/Library/Images/missing.png"));
        // A directory path gives nil, as do text and a missing file.
        EXPECT_FALSE(fromFile("/Library/Images"));
        Ref<> damaged = fromFile("/Library/Images/damaged.png");
        ASSERT_TRUE(damaged) << "the header reads";
        EXPECT_EQ(objc::send<objc::CGSize>(damaged, "size"), (objc::CGSize{12, 8}));
        EXPECT_FALSE(UIImagePNGRepresentation(damaged)) << "no pixels, no PNG";
    });
}

TEST_F(UIImageTest, TwoTimesFilesArePreferredOnARetinaScreenAndMeasuredInPoints) {
    device().writeFile("/Library/Images/wall@2x.png", bytesOf(img::encodePng(gradient(24, 16))));
    device().writeFile("/Library/Images/wall.png", bytesOf(png));
    run([&] {
        Ref<> image = fromFile("/Library/Images/wall.png");
        // The @2x file is chosen even though wall.png was asked for.
        EXPECT_EQ(imageFileName(image), "wall@2x.png");
        EXPECT_EQ(objc::send<objc::CGFloat>(image, "scale"), 2.0);
        // The 24x16 pixels at scale 2 measure 12x8 points.
        EXPECT_EQ(objc::send<objc::CGSize>(image, "size"), (objc::CGSize{12, 8}));
    });
}

TEST_F(UIImageTest, ImageNamedLooksInTheMainBundleAndKeepsTheImage) {
    device().writeFile(app().bundlePath() + "/banner.png", bytesOf(png));
    run([&] {
        // The name works with and without the .png extension.
        Ref<> a = objc::send<Ref<>>(objc::objc_getClass("UIImage"), "imageNamed:", ns::str("banner").get());
        Ref<> b =
            objc::send<Ref<>>(objc::objc_getClass("UIImage"), "imageNamed:", ns::str("banner.png").get());
        ASSERT_TRUE(a);
        EXPECT_EQ(objc::send<objc::CGSize>(b, "size"), (objc::CGSize{12, 8}));
        // A second lookup of the same name returns the same object.
        EXPECT_EQ(
            a.get(),
            objc::send<Ref<>>(objc::objc_getClass("UIImage"), "imageNamed:", ns::str("banner").get()).get());
        EXPECT_FALSE(
            objc::send<Ref<>>(objc::objc_getClass("UIImage"), "imageNamed:", ns::str("absent").get()));
    });
}

} // namespace
} // namespace uikit::testing
