/*
 * Wraps fstat and read for the file scan: a type check first, then a read loop that fills the
 * buffer, so a short count means end of file.
 */
#include "file_reader.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace caseless {

bool isRegularFile(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        return false;
    if (!S_ISREG(status.st_mode)) {
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    return true;
}

std::optional<std::size_t> readInto(int descriptor, std::span<char> buffer) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        const ssize_t count = ::read(descriptor, buffer.data() + filled, buffer.size() - filled);
        if (count > 0) {
            filled += static_cast<std::size_t>(count);
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            return std::nullopt;
        }
    }
    return filled;
}

} // namespace caseless
