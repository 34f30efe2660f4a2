/*
 * Maps each device path to a host path and checks the device's ownership books for the acting
 * user. It then makes the POSIX or std::filesystem call and reports what was created, removed or
 * renamed back to the books. ownership() is fetched afresh in each call and is empty off a device;
 * then the book checks are skipped and the may* queries fall back to access(2). Failures come back
 * as errno values (openFile returns them negated), with std::error_code mapped through errnoOf.
 */
#include "foundation/file_access.h"

#include "device/device.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ns::files {

namespace {

// Writes all bytes to an open descriptor; 0 or errno.
int writeAll(int fd, std::string_view bytes) {
    // A short write is not an error: the written prefix is dropped and the rest is retried. For
    // example, 10 bytes of which 6 are written loop once more for 4. An EINTR is retried without
    // dropping anything.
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

// The device's books of owners and modes, with the user the calling code acts as; nothing off
// a device.
struct Ownership {
    sim::FileOwnership* books = nullptr;
    sim::FileUser user = sim::FileUser::Root;
    const std::filesystem::path* root = nullptr;
    // Only books decides truthiness; user and root are set only together with books.
    explicit operator bool() const { return books != nullptr; }
};

Ownership ownership() {
    Ownership o;
    if (sim::Device* device = sim::currentDevice()) {
        o.books = &device->ownership();
        o.user = sim::actingUser();
        o.root = &device->hostRoot();
    }
    return o;
}

bool itemExists(const std::filesystem::path& host) {
    std::error_code ec;
    // symlink_status makes a dangling symlink count as existing. On an error the status type is
    // none, so the result is false.
    return std::filesystem::exists(std::filesystem::symlink_status(host, ec));
}

bool isFolder(const std::filesystem::path& host) {
    std::error_code ec;
    // is_directory follows symlinks, and any error reads as "not a folder".
    return std::filesystem::is_directory(host, ec);
}

int errnoOf(const std::error_code& ec) {
    // Errors of any other category become EIO, so callers always get an errno value.
    return ec.category() == std::generic_category() || ec.category() == std::system_category() ? ec.value()
                                                                                               : EIO;
}

// The device path of a host path below the device's root.
std::string devicePathOf(const Ownership& o, const std::filesystem::path& host) {
    // For example, root /r and host /r/a/b give "a/b", so "/a/b". The root itself gives "." and
    // maps to "/".
    const std::string relative = host.lexically_relative(*o.root).generic_string();
    return relative == "." ? "/" : "/" + relative;
}

} // namespace

std::filesystem::path hostPath(std::string_view devicePath) {
    // Without a device the device path is used unchanged as the host path.
    if (sim::Device* device = sim::currentDevice())
        return device->hostPath(devicePath);
    return std::filesystem::path(std::string(devicePath));
}

ReadResult readWhole(std::string_view devicePath) {
    // The device's verdict comes before the host open, so a refusal reports the books' error
    // rather than whatever the host would say.
    if (Ownership o = ownership())
        if (int err = o.books->mayRead(o.user, devicePath))
            return {std::nullopt, err};
    std::filesystem::path host = hostPath(devicePath);
    int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {std::nullopt, errno};
    struct stat st {};
    // A folder is rejected with EISDIR here. If fstat itself fails, the read simply goes ahead.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return {std::nullopt, EISDIR};
    }
    std::string bytes;
    char buffer[65536];
    // Reads in 64 KiB chunks until read returns 0 at end of file, retrying EINTR and closing the
    // descriptor on every path out.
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
    const Ownership o = ownership();
    // fresh is taken before anything is written. It picks the permission check and decides whether
    // the file is recorded as newly created.
    const bool fresh = !itemExists(host);
    if (o) {
        // In place, an existing file needs its own write permission; a new file, or one that
        // takes the old one's place by rename, needs its folder's.
        int err = atomically || fresh ? o.books->mayCreate(o.user, devicePath)
                                      : o.books->mayWrite(o.user, devicePath);
        if (err)
            return err;
    }
    if (!atomically) {
        // O_TRUNC replaces the contents in place. Mode 0644, less the umask, applies only when
        // open creates the file.
        int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return errno;
        int err = writeAll(fd, bytes);
        // An error from close is kept only when writing succeeded, so the first failure wins.
        if (::close(fd) != 0 && !err)
            err = errno;
        // Only a file this call made is recorded, even if writing then failed, since open already
        // created it. An existing file keeps its owner.
        if (o && fresh)
            o.books->created(o.user, devicePath, false);
        return err;
    }
    // The temporary file lives in the target's folder so rename stays on one file system. For
    // example, /d/a.txt gives /d/.a.txt.XXXXXX, and mkstemp fills in the X's.
    std::string temporary = (host.parent_path() / ("." + host.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return errno;
    int err = writeAll(fd, bytes);
    // mkstemp creates the file as 0600; fchmod gives it the same 0644 a non-atomic write would.
    if (!err && ::fchmod(fd, 0644) != 0)
        err = errno;
    if (::close(fd) != 0 && !err)
        err = errno;
    // rename replaces any existing file at host in one step.
    if (!err && ::rename(temporary.c_str(), host.c_str()) != 0)
        err = errno;
    // On any failure the temporary file is unlinked. On success the file is recorded as created
    // even when it replaced an old one, since the renamed file is new.
    if (err)
        ::unlink(temporary.c_str());
    else if (o)
        o.books->created(o.user, devicePath, false);
    return err;
}

int openFile(std::string_view devicePath, int flags) {
    std::filesystem::path host = hostPath(devicePath);
    const Ownership o = ownership();
    const bool fresh = !itemExists(host);
    if (o) {
        const int access = flags & O_ACCMODE;
        int err = 0;
        // A missing file without O_CREAT skips the books, so open itself fails with ENOENT.
        if (fresh && (flags & O_CREAT))
            err = o.books->mayCreate(o.user, devicePath);
        else if (!fresh) {
            // Read permission is needed unless the file is opened write-only. Write permission is
            // needed for any writing mode or for truncation, so O_RDONLY|O_TRUNC needs both.
            if (access != O_WRONLY)
                err = o.books->mayRead(o.user, devicePath);
            if (!err && (access != O_RDONLY || (flags & O_TRUNC)))
                err = o.books->mayWrite(o.user, devicePath);
        }
        if (err)
            return -err;
    }
    int fd = ::open(host.c_str(), flags | O_CLOEXEC, 0644);
    if (fd < 0)
        return -errno;
    if (o && fresh)
        o.books->created(o.user, devicePath, false);
    return fd;
}

int createFolder(std::string_view devicePath, bool withIntermediates) {
    namespace fs = std::filesystem;
    const fs::path host = hostPath(devicePath);
    const Ownership o = ownership();
    // The requested folder comes first and its missing ancestors are appended, so iterating in
    // reverse makes the outermost one first.
    std::vector<fs::path> missing{host}; // the folders to make, the topmost last
    if (withIntermediates) {
        // With intermediates, an existing folder is success. Without them, mkdir fails with EEXIST
        // instead.
        if (isFolder(host))
            return 0;
        // The walk stops at the first existing ancestor or at the file system root, where p equals
        // its parent. For example, with /a present, /a/b/c gives missing = {/a/b/c, /a/b}.
        for (fs::path p = host.parent_path(); !itemExists(p) && p != p.parent_path(); p = p.parent_path())
            missing.push_back(p);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        const std::string path = o ? devicePathOf(o, *it) : it->string();
        if (o)
            if (int err = o.books->mayCreate(o.user, path))
                return err;
        // Stops at the first failure; any folders made before it stay.
        if (::mkdir(it->c_str(), 0755) != 0)
            return errno;
        if (o)
            o.books->created(o.user, path, true);
    }
    return 0;
}

int removeItem(std::string_view devicePath) {
    namespace fs = std::filesystem;
    const fs::path host = hostPath(devicePath);
    // Existence is checked first, so a missing item is ENOENT whatever the permissions.
    if (!itemExists(host))
        return ENOENT;
    const Ownership o = ownership();
    if (o)
        if (int err = o.books->mayRemove(o.user, devicePath))
            return err;
    std::error_code ec;
    fs::remove_all(host, ec);
    if (o)
        o.books->removed(devicePath);
    return ec ? errnoOf(ec) : 0;
}

int moveItem(std::string_view from, std::string_view to) {
    namespace fs = std::filesystem;
    const fs::path source = hostPath(from), target = hostPath(to);
    if (!itemExists(source))
        return ENOENT;
    // An existing target is refused with EEXIST, never replaced.
    if (itemExists(target))
        return EEXIST;
    const Ownership o = ownership();
    if (o)
        if (int err = o.books->mayRename(o.user, from, to))
            return err;
    std::error_code ec;
    fs::rename(source, target, ec);
    if (ec)
        return errnoOf(ec);
    if (o)
        o.books->renamed(from, to);
    return 0;
}

int copyItem(std::string_view from, std::string_view to) {
    namespace fs = std::filesystem;
    const fs::path source = hostPath(from), target = hostPath(to);
    if (!itemExists(source))
        return ENOENT;
    if (itemExists(target))
        return EEXIST;
    const Ownership o = ownership();
    if (o) {
        if (int err = o.books->mayRead(o.user, from))
            return err;
        if (int err = o.books->mayCreate(o.user, to))
            return err;
    }
    std::error_code ec;
    // recursive copies a folder with everything in it; copy_symlinks copies links as links rather
    // than their targets.
    fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
    // The test is whether the target exists, not whether ec is set, so a partial copy is still
    // recorded.
    if (o && itemExists(target)) {
        // The copy and everything in it are the copier's.
        o.books->created(o.user, to, isFolder(target));
        if (isFolder(target))
            for (fs::recursive_directory_iterator it(target, ec), end; !ec && it != end; it.increment(ec))
                o.books->created(o.user, devicePathOf(o, it->path()), it->is_directory(ec));
    }
    return ec ? errnoOf(ec) : 0;
}

namespace {

// access(2) on the host, for Foundation off a device.
bool hostAllows(std::string_view path, int mode) {
    // Off a device the device path is the host path, so it goes to access(2) unchanged.
    return ::access(std::string(path).c_str(), mode) == 0;
}

} // namespace

bool mayRead(std::string_view devicePath) {
    // A missing item is refused by all three queries before permissions are asked.
    if (!itemExists(hostPath(devicePath)))
        return false;
    const Ownership o = ownership();
    return o ? o.books->mayRead(o.user, devicePath) == 0 : hostAllows(devicePath, R_OK);
}

bool mayWrite(std::string_view devicePath) {
    if (!itemExists(hostPath(devicePath)))
        return false;
    const Ownership o = ownership();
    return o ? o.books->mayWrite(o.user, devicePath) == 0 : hostAllows(devicePath, W_OK);
}

bool mayRemove(std::string_view devicePath) {
    const std::filesystem::path host = hostPath(devicePath);
    if (!itemExists(host))
        return false;
    const Ownership o = ownership();
    return o ? o.books->mayRemove(o.user, devicePath) == 0
             : hostAllows(host.parent_path().string(), W_OK | X_OK);
}

} // namespace ns::files
