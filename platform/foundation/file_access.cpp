#include "foundation/file_access.h"

#include "device/device.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ns::files {

namespace {

// Writes all bytes to an open descriptor; 0 or errno.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

} // namespace

std::filesystem::path hostPath(std::string_view devicePath) {
    if (sim::Device* device = sim::currentDevice())
        return device->hostPath(devicePath);
    return std::filesystem::path(std::string(devicePath));
}

ReadResult readWhole(std::string_view devicePath) {
    std::filesystem::path host = hostPath(devicePath);
    int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {std::nullopt, errno};
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return {std::nullopt, EISDIR};
    }
    std::string bytes;
    char buffer[65536];
    while (true) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            int err = errno;
            ::close(fd);
            return {std::nullopt, err};
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return {std::move(bytes), 0};
}

int writeWhole(std::string_view devicePath, std::string_view bytes, bool atomically) {
    std::filesystem::path host = hostPath(devicePath);
    if (!atomically) {
        int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return errno;
        int err = writeAll(fd, bytes);
        if (::close(fd) != 0 && !err)
            err = errno;
        return err;
    }
    std::string temporary = (host.parent_path() / ("." + host.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return errno;
    int err = writeAll(fd, bytes);
    if (!err && ::fchmod(fd, 0644) != 0)
        err = errno;
    if (::close(fd) != 0 && !err)
        err = errno;
    if (!err && ::rename(temporary.c_str(), host.c_str()) != 0)
        err = errno;
    if (err)
        ::unlink(temporary.c_str());
    return err;
}

} // namespace ns::files
