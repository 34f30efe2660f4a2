#pragma once

#include "image/image_file.h"
#include "image/image_format.h"
#include "image/pixel_size.h"
#include "image/rgba_pixels.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace brimolt::image {

// The size of an image in points: its pixel size divided by its scale.
struct PointSize {
    double width = 0;
    double height = 0;

    friend bool operator==(const PointSize&, const PointSize&) = default;
};

// An immutable image: the data behind UIImage.
//
// Made from a file, it reads only the file's header at once, for the format and the pixel size,
// and keeps the file open without any of its bytes (image_file.h): the file is read, and decoded,
// the first time the pixels or an encoding of them are asked for. Like a mapped file, the image
// keeps to the file it was made from: removed, renamed or replaced under its name by another
// file, the file is read all the same; bytes written into the file itself before then are what
// is read. Only an image never drawn holds its file; once decoded it lets the file go.
//
// Made from encoded bytes in memory, it reads the header at once and keeps the bytes until they
// are decoded. Made from a bitmap, the image is decoded from the start.
//
// Decoding happens once, whichever threads ask at the same time. Encoded data that turns out
// damaged at that point (a file since cut short, or rewritten with a picture of another size,
// included) gives an empty bitmap while the image keeps its header size, as an image that fails
// to draw.
//
// Images are shared (std::shared_ptr) and never change after they are made.
class ImageData {
  public:
    // Reads a regular file's header and keeps the file open for the pixels; the scale comes from
    // the file name (image_scale.h). nullptr when the file is missing, not a regular file,
    // cannot be opened, is larger than kMaxImageFileBytes, or is not a PNG or JPEG with a
    // readable header.
    static std::shared_ptr<const ImageData> fromFile(const std::filesystem::path& path);

    // nullptr when the bytes are not a PNG or JPEG with a readable header. A scale that is not a
    // positive finite number counts as 1.
    static std::shared_ptr<const ImageData> fromBytes(std::vector<std::uint8_t> bytes, double scale = 1.0);

    // nullptr for an empty bitmap.
    static std::shared_ptr<const ImageData> fromPixels(RgbaPixels pixels, double scale = 1.0);

    // The format of the bytes the image was made from; nullopt for an image made from a bitmap.
    std::optional<ImageFormat> sourceFormat() const { return sourceFormat_; }
    PixelSize pixelSize() const { return pixelSize_; }
    double scale() const { return scale_; }
    PointSize pointSize() const { return {pixelSize_.width / scale_, pixelSize_.height / scale_}; }

    // Whether the pixels are in memory (always true for an image made from a bitmap).
    bool isDecoded() const { return decoded_.load(std::memory_order_acquire); }

    // The pixels, decoded on the first call; empty when the encoded data is damaged. The reference
    // stays valid for the life of the image.
    const RgbaPixels& pixels() const;

    // The image encoded as PNG (UIImagePNGRepresentation); no bytes when there are no pixels.
    std::vector<std::uint8_t> pngRepresentation() const;

    // The image encoded as JPEG with a compression quality from 0.0 (smallest) to 1.0 (best), as
    // UIImageJPEGRepresentation takes it; values outside are clamped. No bytes when there are no
    // pixels.
    std::vector<std::uint8_t> jpegRepresentation(double compressionQuality) const;

    ImageData(const ImageData&) = delete;
    ImageData& operator=(const ImageData&) = delete;

  private:
    struct Token {};

  public:
    // Use the factories above; public only for std::make_shared.
    ImageData(Token, std::optional<ImageFormat> sourceFormat, PixelSize size, double scale,
              std::vector<std::uint8_t> encoded, std::optional<ImageFile> file, RgbaPixels pixels);

  private:
    void decode() const;

    const std::optional<ImageFormat> sourceFormat_;
    const PixelSize pixelSize_;
    const double scale_;
    mutable std::once_flag decodeOnce_;
    mutable std::vector<std::uint8_t> encoded_; // made from bytes: released once decoded
    mutable std::optional<ImageFile> file_;     // made from a file: closed once decoded
    mutable RgbaPixels pixels_;
    mutable std::atomic<bool> decoded_;
};

} // namespace brimolt::image
