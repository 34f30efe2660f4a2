/*
 * Reads a whole file through one reused 128 KiB buffer and answers the byte count, or nullopt on
 * failure.
 */
#include "file_read.h"

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace brimolt::bench {

std::optional<std::uint64_t> readWholeFile(const std::string& path) {
    constexpr std::size_t kBufferBytes = 128 * 1024;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0)
        return std::nullopt;
    // Left uninitialised, since read only overwrites it.
    const auto buffer = std::make_unique_for_overwrite<char[]>(kBufferBytes);
    std::uint64_t total = 0;
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer.get(), kBufferBytes);
        // A read interrupted by a signal loops again; any other failure closes the descriptor and
        // answers nullopt.
        if (count > 0) {
            total += static_cast<std::uint64_t>(count);
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            ::close(descriptor);
            return std::nullopt;
        }
    }
    ::close(descriptor);
    return total;
}

} // namespace brimolt::bench
