#include "image/image_data.h"

#include "image/image_header.h"
#include "image/image_limits.h"
#include "image/image_scale.h"
#include "image/jpeg_codec.h"
#include "image/png_codec.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

namespace brimolt::image {

namespace {

double validScale(double scale) {
    return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

// The signature is read first so that a large file that is no image is not read whole.
std::optional<std::vector<std::uint8_t>> readImageFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxImageFileBytes) {
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    constexpr std::size_t kSignatureBytes = 8;
    std::vector<std::uint8_t> bytes(std::min<std::size_t>(size, kSignatureBytes));
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())) ||
        !sniffImageFormat(bytes)) {
        return std::nullopt;
    }
    bytes.resize(size);
    const auto rest = static_cast<std::streamsize>(size - kSignatureBytes);
    if (!file.read(reinterpret_cast<char*>(bytes.data() + kSignatureBytes), rest)) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

ImageData::ImageData(Token, std::optional<ImageFormat> sourceFormat, PixelSize size, double scale,
                     std::vector<std::uint8_t> encoded, RgbaPixels pixels)
    : sourceFormat_(sourceFormat), pixelSize_(size), scale_(scale), encoded_(std::move(encoded)),
      pixels_(std::move(pixels)), decoded_(!sourceFormat) {}

std::shared_ptr<const ImageData> ImageData::fromFile(const std::filesystem::path& path) {
    std::optional<std::vector<std::uint8_t>> bytes = readImageFile(path);
    if (!bytes) {
        return nullptr;
    }
    return fromBytes(std::move(*bytes), scaleFromFileName(path.filename().string()));
}

std::shared_ptr<const ImageData> ImageData::fromBytes(std::vector<std::uint8_t> bytes, double scale) {
    const std::optional<ImageHeader> header = readImageHeader(bytes);
    if (!header) {
        return nullptr;
    }
    return std::make_shared<const ImageData>(Token{}, header->format, header->size, validScale(scale),
                                             std::move(bytes), RgbaPixels{});
}

std::shared_ptr<const ImageData> ImageData::fromPixels(RgbaPixels pixels, double scale) {
    if (pixels.empty()) {
        return nullptr;
    }
    const PixelSize size = pixels.size();
    return std::make_shared<const ImageData>(Token{}, std::nullopt, size, validScale(scale),
                                             std::vector<std::uint8_t>{}, std::move(pixels));
}

const RgbaPixels& ImageData::pixels() const {
    if (!isDecoded()) {
        std::call_once(decodeOnce_, [this] { decode(); });
    }
    return pixels_;
}

void ImageData::decode() const {
    RgbaPixels decoded = *sourceFormat_ == ImageFormat::Png ? decodePng(encoded_) : decodeJpeg(encoded_);
    // The header promised a size; pixels of any other size mean the data is not what it claimed.
    if (decoded.size() == pixelSize_) {
        pixels_ = std::move(decoded);
    }
    std::vector<std::uint8_t>().swap(encoded_);
    decoded_.store(true, std::memory_order_release);
}

std::vector<std::uint8_t> ImageData::pngRepresentation() const {
    return encodePng(pixels());
}

std::vector<std::uint8_t> ImageData::jpegRepresentation(double compressionQuality) const {
    const double quality = std::isnan(compressionQuality) ? 0.0 : std::clamp(compressionQuality, 0.0, 1.0);
    return encodeJpeg(pixels(), static_cast<int>(std::lround(quality * 100)));
}

} // namespace brimolt::image
