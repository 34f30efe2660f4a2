/*
 * Wraps a POSIX file descriptor opened read-only. open() hands out an object only after checking
 * that the path names a regular file. Moves pass the descriptor along and leave -1 behind, so
 * close() acts once, from the destructor or from a move assignment. readInto() loops over read()
 * so that a caller gets a full buffer except at the end of the file.
 */
#include "read_only_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace brimolt::record {

std::optional<ReadOnlyFile> ReadOnlyFile::open(const std::string& path) {
    // O_NONBLOCK keeps a pipe at that path from blocking the open; reads of a regular file ignore it.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0)
        return std::nullopt;
    // Wrapped before fstat so that every early return below closes the descriptor through the
    // destructor.
    ReadOnlyFile file(descriptor);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return std::nullopt;
    if (!S_ISREG(status.st_mode)) {
        // A folder reports EISDIR; every other kind that is not a regular file (pipe, device,
        // socket) reports EINVAL.
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return std::nullopt;
    }
    return file;
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
    if (this != &other) {
        // Releases this object's own descriptor before taking the other's; self-move is skipped so
        // a descriptor is never closed and then kept.
        close();
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

ReadOnlyFile::~ReadOnlyFile() {
    close();
}

void ReadOnlyFile::close() noexcept {
    if (descriptor_ < 0)
        return;
    // Keeps the errno of whatever failure led to the file being dropped.
    const int savedErrno = errno;
    ::close(descriptor_);
    errno = savedErrno;
    descriptor_ = -1;
}

std::optional<std::size_t> ReadOnlyFile::readInto(std::span<char> buffer) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t count = ::read(descriptor_, buffer.data() + filled, buffer.size() - filled);
        if (count > 0) {
            filled += static_cast<std::size_t>(count);
        } else if (count == 0) {
            // A read of zero bytes is the end of the file, so a short count is returned.
            break;
        } else if (errno != EINTR) {
            return std::nullopt;
        }
    }
    return filled;
}

} // namespace brimolt::record
