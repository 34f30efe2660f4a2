/*
 * Checks readImageHeader, which finds the format and pixel size of a PNG or JPEG. It is run on
 * bytes in memory and on an ImageFile that reads only the parts it needs. The helpers build
 * headers byte by byte (a PNG signature with one IHDR chunk, or JPEG segments after a start
 * marker) so each field can be set to a wrong value. expectHeader runs both readers on the same
 * bytes against one expected result, so any difference between them fails.
 */
#include "image/image_file.h"
#include "image/image_header.h"
#include "image/jpeg_codec.h"
#include "image/png_codec.h"
#include "test_images.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace brimolt::image {
namespace {

using testing::Bytes;

// Writes the low 16 bits big-endian: 0x1234 gives 0x12 and then 0x34.
void append16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

// Writes big-endian as two halves: 0x00000D00 gives 00 00 0D 00.
void append32(Bytes& out, std::uint32_t value) {
    append16(out, value >> 16);
    append16(out, value & 0xFFFF);
}

struct Ihdr {
    std::uint32_t width = 4;
    std::uint32_t height = 3;
    std::uint8_t depth = 8;
    std::uint8_t colourType = 6;
    // This is the length written into the chunk. The 13 data bytes are written whatever it says,
    // so 12 gives a chunk that claims to be shorter than its fields.
    std::uint32_t length = 13;
    // When false, the lowest bit of the stored CRC is flipped.
    bool rightChecksum = true;
};

// Signature and an IHDR chunk, nothing else: enough for the header, not for the pixels.
Bytes pngHead(const Ihdr& h) {
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    append32(out, h.length);
    // The CRC covers the chunk type and the data (4 + 13 = 17 bytes), but not the length. The
    // whole head is 8 + 4 + 17 + 4 = 33 bytes, the header end used in TruncatedHeadersGiveNothing.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), {'I', 'H', 'D', 'R'});
    append32(out, h.width);
    append32(out, h.height);
    out.insert(out.end(), {h.depth, h.colourType, 0, 0, 0});
    const uLong crc =
        crc32(crc32(0L, Z_NULL, 0), out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    append32(out, h.rightChecksum ? static_cast<std::uint32_t>(crc) : static_cast<std::uint32_t>(crc) ^ 1u);
    return out;
}

Bytes segment(std::uint8_t marker, const Bytes& payload) {
    Bytes out{0xFF, marker};
    // A JPEG segment length counts its own two bytes, so a 65-byte payload is written as 00 43
    // (67).
    append16(out, static_cast<std::uint32_t>(payload.size() + 2));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// Builds height before width, then one 3-byte spec per component. With the defaults that is 6 + 3
// * 3 = 15 bytes.
Bytes framePayload(std::uint32_t width, std::uint32_t height, std::uint8_t components = 3,
                   std::uint8_t precision = 8) {
    Bytes out{precision};
    append16(out, height);
    append16(out, width);
    out.push_back(components);
    for (std::uint8_t c = 0; c < components; ++c) {
        out.insert(out.end(), {static_cast<std::uint8_t>(c + 1), 0x11, 0});
    }
    return out;
}

// The header as read from a file holding the bytes, through the reader that reads only where the
// header's fields are; it must agree with the reader of bytes in memory on every input.
std::optional<ImageHeader> readHeaderFromFile(const Bytes& bytes) {
    const testing::TemporaryFolder folder;
    const std::optional<ImageFile> file = ImageFile::open(folder.write("image", bytes));
    if (!file) {
        // Records a failure but returns nullopt, so a test that expects nothing still fails here
        // instead of passing.
        ADD_FAILURE() << "the file could not be opened";
        return std::nullopt;
    }
    return readImageHeader(*file);
}

// Both readers on the same bytes.
void expectHeader(const Bytes& bytes, const std::optional<ImageHeader>& expected,
                  const std::string& label = {}) {
    EXPECT_EQ(readImageHeader(bytes), expected) << label << " (in memory)";
    EXPECT_EQ(readHeaderFromFile(bytes), expected) << label << " (from a file)";
}

Bytes jpegOf(std::initializer_list<Bytes> parts) {
    Bytes out{0xFF, 0xD8};
    for (const Bytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

TEST(ImageHeader, ReadsThePixelSizeOfEncodedImages) {
    const RgbaPixels pixels = testing::patternPixels(7, 5);
    expectHeader(encodePng(pixels), ImageHeader{ImageFormat::Png, {7, 5}}, "png");
    expectHeader(encodeJpeg(pixels, 80), ImageHeader{ImageFormat::Jpeg, {7, 5}}, "jpeg");
    expectHeader(testing::writeProgressiveJpeg(pixels), ImageHeader{ImageFormat::Jpeg, {7, 5}},
                 "progressive");
}

// The frame is found by walking the segments, not by looking for its marker's bytes: an earlier
// segment whose payload holds a frame marker of another size must be stepped over.
TEST(ImageHeader, WalksJpegSegmentsToTheFrame) {
    // An APP1 payload holds a complete 1 by 1 frame segment, filled out to 300 bytes with 0xFF. A
    // reader that scanned for marker bytes would report 1 by 1 here.
    Bytes decoy = segment(0xC0, framePayload(1, 1));
    decoy.resize(300, 0xFF);
    // After the APP1 come fill bytes, a 65-byte segment, and a marker with no length. Only after
    // these does the real 640 by 1136 frame start.
    const Bytes bytes = jpegOf({segment(0xE1, decoy), Bytes{0xFF, 0xFF, 0xFF}, segment(0xDB, Bytes(65, 1)),
                                Bytes{0xFF, 0xD0}, segment(0xC2, framePayload(640, 1136))});
    expectHeader(bytes, ImageHeader{ImageFormat::Jpeg, {640, 1136}});
}

// A camera's JPEG may carry long segments before its frame (metadata with a thumbnail, a colour
// profile split over several segments); the frame is found past them, wherever the seams of the
// file reader's reads fall: in a segment's length, in the fill bytes, in the frame's fields.
TEST(ImageHeader, FindsTheFrameBehindLongSegments) {
    const Bytes frame = segment(0xC0, framePayload(4000, 3000));
    // 65533 is the largest payload, since 65533 + 2 fills the 16-bit length field. The values from
    // 4090 to 4094 move each segment boundary a byte at a time.
    for (const std::size_t longest : {65533u, 4090u, 4091u, 4092u, 4093u, 4094u, 8000u}) {
        // The payloads are made of bytes that look like markers, so only following the length
        // fields reaches the frame.
        const Bytes bytes = jpegOf({segment(0xE1, Bytes(longest, 0xD8)), segment(0xE2, Bytes(longest, 0xC0)),
                                    Bytes(5, 0xFF), segment(0xE2, Bytes(longest / 2, 0xFF)), frame});
        expectHeader(bytes, ImageHeader{ImageFormat::Jpeg, {4000, 3000}}, std::to_string(longest));
        // Dropping the last byte cuts the frame's final field, and then no size may be given.
        expectHeader(Bytes(bytes.begin(), bytes.end() - 1), std::nullopt, "cut " + std::to_string(longest));
    }
}

TEST(ImageHeader, AcceptsEveryPngColourTypeAndDepth) {
    for (const auto& [colourType, depth] : std::vector<std::pair<std::uint8_t, std::uint8_t>>{
             {0, 1}, {0, 16}, {2, 8}, {2, 16}, {3, 1}, {3, 8}, {4, 8}, {6, 16}}) {
        // Each pair is a colour type and depth that PNG allows.
        const Bytes bytes = pngHead({.width = 9, .height = 2, .depth = depth, .colourType = colourType});
        expectHeader(bytes, ImageHeader{ImageFormat::Png, {9, 2}},
                     "colour type " + std::to_string(colourType) + " depth " + std::to_string(depth));
    }
}

struct RejectedInput {
    std::string name;
    Bytes bytes;
};

TEST(ImageHeader, RejectsWhatIsNotAReadableImageHeader) {
    const std::string text = "just some text, not an image";
    // JPEG cases: a length beyond the data; a length below 2; a byte that is not a marker between
    // segments; an end or scan marker before the frame; lossless, hierarchical or 12-bit frames;
    // two components; a height of 0; and a frame 9 bytes long that names 3 components but holds
    // the spec of one (6 + 3 bytes).
    const std::vector<RejectedInput> cases{
        {"empty", {}},
        {"text", Bytes(text.begin(), text.end())},
        {"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}},
        {"png signature alone", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}},
        {"png bad checksum", pngHead({.rightChecksum = false})},
        {"png zero width", pngHead({.width = 0})},
        {"png zero height", pngHead({.height = 0})},
        {"png over the size limit", pngHead({.width = 100000, .height = 100000})},
        {"png width beyond 2^31", pngHead({.width = 0x80000001u})},
        {"png bad depth", pngHead({.depth = 4, .colourType = 2})},
        {"png bad colour type", pngHead({.colourType = 5})},
        {"png short IHDR", pngHead({.length = 12})},
        {"jpeg start alone", {0xFF, 0xD8, 0xFF}},
        {"jpeg segment past the end", jpegOf({Bytes{0xFF, 0xE0, 0x40, 0x00, 1, 2, 3}})},
        {"jpeg segment length 1", jpegOf({Bytes{0xFF, 0xE0, 0x00, 0x01}, segment(0xC0, framePayload(4, 4))})},
        {"jpeg garbage between segments",
         jpegOf({segment(0xE0, Bytes(4, 0)), Bytes{0x12}, segment(0xC0, framePayload(4, 4))})},
        {"jpeg end before frame", jpegOf({Bytes{0xFF, 0xD9}, segment(0xC0, framePayload(4, 4))})},
        {"jpeg scan before frame", jpegOf({segment(0xDA, Bytes(10, 0)), segment(0xC0, framePayload(4, 4))})},
        {"jpeg lossless", jpegOf({segment(0xC3, framePayload(4, 4))})},
        {"jpeg hierarchical", jpegOf({segment(0xC5, framePayload(4, 4))})},
        {"jpeg 12-bit", jpegOf({segment(0xC1, framePayload(4, 4, 3, 12))})},
        {"jpeg two components", jpegOf({segment(0xC0, framePayload(4, 4, 2))})},
        {"jpeg height from a later marker", jpegOf({segment(0xC0, framePayload(4, 0))})},
        {"jpeg frame shorter than its components",
         jpegOf({segment(0xC0, Bytes{8, 0, 4, 0, 4, 3, 1, 0x11, 0})})},
    };
    for (const RejectedInput& input : cases) {
        expectHeader(input.bytes, std::nullopt, input.name);
    }
}

// Every cut before the end of the header loses the image; the header alone is enough.
TEST(ImageHeader, TruncatedHeadersGiveNothing) {
    const RgbaPixels pixels = testing::patternPixels(6, 6);
    const Bytes png = encodePng(pixels);
    const Bytes jpeg = jpegOf({segment(0xE0, Bytes(14, 0)), segment(0xC0, framePayload(6, 6))});
    // Each pair is an image and the number of bytes its header takes: 33 for the PNG. For this
    // JPEG it is all 39 bytes: the 2-byte start, the 18-byte APP0 segment and the 19-byte frame.
    const std::vector<std::pair<Bytes, std::size_t>> cases{{png, 33}, {jpeg, jpeg.size()}};
    for (const auto& [bytes, headerEnd] : cases) {
        for (std::size_t length = 0; length < headerEnd; ++length) {
            expectHeader(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)),
                         std::nullopt, "cut at " + std::to_string(length));
        }
        // The prefix that ends exactly at the header must be enough for both readers.
        EXPECT_NE(readImageHeader(std::span(bytes).first(headerEnd)), std::nullopt);
        EXPECT_NE(
            readHeaderFromFile(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(headerEnd))),
            std::nullopt);
    }
}

} // namespace
} // namespace brimolt::image
