#include "image/image_data.h"
#include "image/jpeg_codec.h"
#include "image/png_codec.h"
#include "test_images.h"

#include <gtest/gtest.h>

namespace brimolt::image {
namespace {

using testing::Bytes;

// Whatever a damaged file holds, an image either is not made, or has its header's size and
// either no pixels or pixels of exactly that size. Run under the address sanitizer, this also
// shows that no damage makes the decoders read or write out of bounds or leak.
void expectSafe(const Bytes& bytes, const std::string& what) {
    const auto image = ImageData::fromBytes(bytes);
    if (image == nullptr) {
        return;
    }
    const RgbaPixels& pixels = image->pixels();
    EXPECT_TRUE(pixels.empty() || pixels.size() == image->pixelSize()) << what;
}

class HostileInput : public ::testing::TestWithParam<std::pair<const char*, Bytes>> {};

TEST_P(HostileInput, EveryByteFlipAndCutIsSafe) {
    const Bytes& good = GetParam().second;
    for (std::size_t i = 0; i < good.size(); ++i) {
        for (const std::uint8_t flip : {0x01, 0x10, 0x80, 0xFF}) {
            Bytes bytes = good;
            bytes[i] ^= flip;
            expectSafe(bytes, "byte " + std::to_string(i) + " xor " + std::to_string(flip));
        }
        expectSafe(Bytes(good.begin(), good.begin() + static_cast<long>(i)), "cut at " + std::to_string(i));
    }
}

INSTANTIATE_TEST_SUITE_P(Images, HostileInput,
                         ::testing::Values(std::pair{"png", encodePng(testing::patternPixels(6, 5, true))},
                                           std::pair{"jpeg", encodeJpeg(testing::smoothPixels(16, 9), 75)},
                                           std::pair{
                                               "progressive_jpeg",
                                               testing::writeProgressiveJpeg(testing::smoothPixels(16, 9))}),
                         [](const auto& info) { return std::string(info.param.first); });

} // namespace
} // namespace brimolt::image
