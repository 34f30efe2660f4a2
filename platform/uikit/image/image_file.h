#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace brimolt::image {

// An image file held open from the moment an image is made from it until its bytes are read,
// the way a mapping of the file holds it: the image keeps reading the file it was made from even
// when that file is then removed, renamed or replaced by another under its name, and sees
// changes written into the file itself. Holds one file descriptor and no bytes.
class ImageFile {
  public:
    // Opens a regular file for reading; nullopt when the path is missing, is not a regular file
    // (a folder, a pipe, a device: none is waited on) or cannot be opened.
    static std::optional<ImageFile> open(const std::filesystem::path& path);

    ImageFile(ImageFile&& other) noexcept;
    ImageFile& operator=(ImageFile&& other) noexcept;
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;
    ~ImageFile();

    bool isOpen() const { return descriptor_ >= 0; }

    // The size of the file as it is now; 0 when it cannot be told or the file is closed.
    std::uint64_t size() const;

    // Reads up to `out.size()` bytes from `offset`: fewer at the end of the file; 0 past it, on
    // error, or when closed.
    std::size_t readAt(std::uint64_t offset, std::span<std::uint8_t> out) const;

    // The whole file as it is now, read from its start; nullopt when it is larger than
    // `maxBytes` or the file is closed. A file cut shorter while it is read, or one that fails to
    // read to its end, gives the bytes up to where reading stopped.
    std::optional<std::vector<std::uint8_t>> readAll(std::uint64_t maxBytes) const;

    // Lets the file go; the object is closed afterwards.
    void close();

  private:
    explicit ImageFile(int descriptor) : descriptor_(descriptor) {}

    int descriptor_ = -1;
};

} // namespace brimolt::image
