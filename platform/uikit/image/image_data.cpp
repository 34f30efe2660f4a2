/*
 * Builds immutable images from a file, from encoded bytes or from a bitmap, reading only the
 * header up front and decoding on first demand. The constructor records the header's format and
 * size; pixels() then runs decode at most once through a once_flag, after which the encoded bytes
 * and the file are released. An image made from a bitmap starts out decoded and never touches the
 * decoders. The PNG and JPEG encodings are both made from the decoded pixels.
 */
#include "image/image_data.h"

#include "image/image_header.h"
#include "image/image_limits.h"
#include "image/image_scale.h"
#include "image/jpeg_codec.h"
#include "image/png_codec.h"

#include <algorithm>
#include <cmath>

namespace brimolt::image {

namespace {

// NaN, infinities, zero and negatives all become 1.0, so pointSize never divides by zero or by a
// negative number.
double validScale(double scale) {
    return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

} // namespace

ImageData::ImageData(Token, std::optional<ImageFormat> sourceFormat, PixelSize size, double scale,
                     std::vector<std::uint8_t> encoded, std::optional<ImageFile> file, RgbaPixels pixels)
    : sourceFormat_(sourceFormat), pixelSize_(size), scale_(scale), encoded_(std::move(encoded)),
      file_(std::move(file)), pixels_(std::move(pixels)), decoded_(!sourceFormat) {}

std::shared_ptr<const ImageData> ImageData::fromFile(const std::filesystem::path& path) {
    std::optional<ImageFile> file = ImageFile::open(path);
    // The size limit is checked against the file as it is now; decode checks it again when it
    // reads.
    if (!file || file->size() > kMaxImageFileBytes) {
        return nullptr;
    }
    const std::optional<ImageHeader> header = readImageHeader(*file);
    if (!header) {
        return nullptr;
    }
    return std::make_shared<const ImageData>(Token{}, header->format, header->size,
                                             scaleFromFileName(path.filename().string()),
                                             std::vector<std::uint8_t>{}, std::move(file), RgbaPixels{});
}

std::shared_ptr<const ImageData> ImageData::fromBytes(std::vector<std::uint8_t> bytes, double scale) {
    const std::optional<ImageHeader> header = readImageHeader(bytes);
    if (!header) {
        return nullptr;
    }
    return std::make_shared<const ImageData>(Token{}, header->format, header->size, validScale(scale),
                                             std::move(bytes), std::nullopt, RgbaPixels{});
}

std::shared_ptr<const ImageData> ImageData::fromPixels(RgbaPixels pixels, double scale) {
    if (pixels.empty()) {
        return nullptr;
    }
    const PixelSize size = pixels.size();
    return std::make_shared<const ImageData>(Token{}, std::nullopt, size, validScale(scale),
                                             std::vector<std::uint8_t>{}, std::nullopt, std::move(pixels));
}

const RgbaPixels& ImageData::pixels() const {
    if (!isDecoded()) {
        // The acquire load skips call_once once decoding is done; threads that arrive during
        // decoding wait inside call_once and see pixels_ when it returns.
        std::call_once(decodeOnce_, [this] { decode(); });
    }
    return pixels_;
}

void ImageData::decode() const {
    if (file_) {
        // Read now, as the file is at this moment; a file grown past the limit reads as damaged.
        encoded_ = file_->readAll(kMaxImageFileBytes).value_or(std::vector<std::uint8_t>{});
        file_.reset();
    }
    // Only images with a source format reach this point, because bitmap images start decoded, so
    // dereferencing sourceFormat_ is sound here.
    RgbaPixels decoded = *sourceFormat_ == ImageFormat::Png ? decodePng(encoded_) : decodeJpeg(encoded_);
    // The header promised a size; pixels of any other size mean the data is not what it claimed.
    if (decoded.size() == pixelSize_) {
        pixels_ = std::move(decoded);
    }
    // Swapping with an empty vector frees the buffer's capacity, which clear() would keep.
    std::vector<std::uint8_t>().swap(encoded_);
    // This release store pairs with the acquire load in isDecoded, publishing pixels_ to threads
    // that take the fast path.
    decoded_.store(true, std::memory_order_release);
}

std::vector<std::uint8_t> ImageData::pngRepresentation() const {
    return encodePng(pixels());
}

std::vector<std::uint8_t> ImageData::jpegRepresentation(double compressionQuality) const {
    // NaN counts as 0 and other values are clamped to [0, 1] before scaling; 0.856 gives quality
    // 86, and 1.7 gives 100.
    const double quality = std::isnan(compressionQuality) ? 0.0 : std::clamp(compressionQuality, 0.0, 1.0);
    return encodeJpeg(pixels(), static_cast<int>(std::lround(quality * 100)));
}

} // namespace brimolt::image
