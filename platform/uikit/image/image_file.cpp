/*
 * Wraps a read-only descriptor for a regular file, opened without blocking and closed by its
 * owner, that reads by absolute offset. Reads never move a shared file position, so calls made one
 * after another do not disturb each other. open refuses anything but a regular file. readAll
 * compares the current size with a limit before it reads and returns only the bytes actually read.
 */
#include "image/image_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace brimolt::image {

std::optional<ImageFile> ImageFile::open(const std::filesystem::path& path) {
    // Non-blocking, so that opening a pipe does not wait for a writer; it is refused below.
    int descriptor = -1;
    // The open is retried for as long as a signal interrupts it.
    do {
        descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        return std::nullopt;
    }
    // Wrapping the descriptor before the fstat check means the early return below closes it
    // through the destructor.
    ImageFile file(descriptor);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return file;
}

// The source is left holding -1, so its destructor closes nothing.
ImageFile::ImageFile(ImageFile&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

ImageFile& ImageFile::operator=(ImageFile&& other) noexcept {
    if (this != &other) {
        // The descriptor held before the move is closed first; the self check keeps a self-move
        // from closing the descriptor it is about to keep.
        close();
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

ImageFile::~ImageFile() {
    close();
}

void ImageFile::close() {
    if (descriptor_ >= 0) {
        ::close(descriptor_); // a read-only file: nothing is lost whatever close reports
        descriptor_ = -1;
    }
}

std::uint64_t ImageFile::size() const {
    struct stat status {};
    if (descriptor_ < 0 || ::fstat(descriptor_, &status) != 0 || status.st_size < 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(status.st_size);
}

std::size_t ImageFile::readAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
    if (descriptor_ < 0) {
        return 0;
    }
    std::size_t done = 0;
    while (done < out.size()) {
        // pread may return fewer bytes than asked for, so the loop keeps reading at the advanced
        // offset. It stops at end of file (0) or on an error other than EINTR, returning a short
        // count.
        const ssize_t got =
            ::pread(descriptor_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::optional<std::vector<std::uint8_t>> ImageFile::readAll(std::uint64_t maxBytes) const {
    if (descriptor_ < 0) {
        return std::nullopt;
    }
    const std::uint64_t expected = size();
    if (expected > maxBytes) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(expected));
    // A file that shrank after fstat yields only what was read: a size of 1000 cut to 600 gives
    // 600 bytes. A file that grew is read only up to the earlier size.
    bytes.resize(readAt(0, bytes));
    return bytes;
}

} // namespace brimolt::image
