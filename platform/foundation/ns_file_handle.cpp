// NSFileHandle: an open file of the device.
#include "foundation/data_object.h"
#include "foundation/file_access.h"
#include "foundation/foundation_support.h"
#include "foundation/string_object.h"
#include "foundation/unicode.h"
#include "runtime/class_builder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ns {

using namespace objc;

namespace {

// The native state behind each NSFileHandle; the handle owns the descriptor and its destructor
// closes it unless closeFile has already set it to -1.
struct FileHandleObject : Object {
    // -1 means no open file. It holds before openHandle assigns a descriptor and again after
    // closeFile, and requireOpen refuses any I/O while it holds.
    int fd = -1;
    ~FileHandleObject() override {
        if (fd >= 0)
            ::close(fd);
    }
};

// Opens the file the path string names with the given open flags and wraps the descriptor in an
// instance of the receiving class, so a subclass gets its own class. Returns nil when path is not
// a string, when the open fails, or when the path names a directory.
Ref<> openHandle(id self, id path, int flags) {
    const std::u16string* p = stringText(path);
    if (!p)
        return nullptr;
    int fd = files::openFile(unicode::encodeUtf8(*p), flags);
    if (fd < 0)
        return nullptr;
    struct stat st {};
    // A directory can be opened read-only, so it is rejected here. Its descriptor is closed at
    // once because no handle owns it yet and nothing else would close it.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    // The descriptor passes to the object here, and from now on the object's destructor is
    // responsible for closing it.
    Ref<FileHandleObject> h = detail::instantiate<FileHandleObject>(detail::receiverClass(self));
    h->fd = fd;
    return h;
}

// The platform raises NSFileHandleOperationException when an operation on a handle fails.
[[noreturn]] void operationFailed(id self, SEL sel, int err) {
    // Turns the errno value into its message text. operationFailed is declared not to return, so
    // callers need no code after calling it.
    detail::raise(self, sel, std::strerror(err));
}

// Returns the live descriptor. A closed handle fails with EBADF's message, so -1 is never passed
// to a system call.
int requireOpen(FileHandleObject* self, SEL sel) {
    if (self->fd < 0)
        operationFailed(self, sel, EBADF);
    return self->fd;
}

// Returns the new position measured from the start of the file. With offset 0, SEEK_CUR reports
// the current position and SEEK_END reports the file size.
unsigned long long seek(FileHandleObject* self, SEL sel, off_t offset, int whence) {
    off_t at = ::lseek(requireOpen(self, sel), offset, whence);
    if (at < 0)
        operationFailed(self, sel, errno);
    return static_cast<unsigned long long>(at);
}

// Gathers bytes until limit is reached or read returns 0 at end of file, and retries reads
// interrupted by a signal. Each pass asks for at most 64 KiB or what is still missing: a limit of
// 100000 reads 65536 bytes, then 34464. At end of file the result is empty data.
Ref<> readUpTo(FileHandleObject* self, SEL sel, std::size_t limit) {
    int fd = requireOpen(self, sel);
    std::string bytes;
    char buffer[65536];
    while (bytes.size() < limit) {
        ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit - bytes.size()));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            operationFailed(self, sel, errno);
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return makeData(bytes);
}

} // namespace

// readDataToEndOfFile and availableData both pass the largest size_t as the limit, so each reads
// until end of file.
void installFileHandle(Runtime& rt) {
    ClassBuilder(rt, "NSFileHandle", "NSObject")
        .native<FileHandleObject>()
        .classMethod("fileHandleForReadingAtPath:",
                     [](id self, SEL, id path) { return openHandle(self, path, O_RDONLY); })
        .classMethod("fileHandleForWritingAtPath:",
                     [](id self, SEL, id path) { return openHandle(self, path, O_WRONLY); })
        .classMethod("fileHandleForUpdatingAtPath:",
                     [](id self, SEL, id path) { return openHandle(self, path, O_RDWR); })
        .method(
            "readDataToEndOfFile",
            [](FileHandleObject* self, SEL sel) { return readUpTo(self, sel, static_cast<std::size_t>(-1)); })
        .method("availableData", [](FileHandleObject* self,
                                    SEL sel) { return readUpTo(self, sel, static_cast<std::size_t>(-1)); })
        .method("readDataOfLength:", [](FileHandleObject* self, SEL sel,
                                        NSUInteger length) { return readUpTo(self, sel, length); })
        .method("writeData:",
                [](FileHandleObject* self, SEL sel, DataObject* data) {
                    // The handle is checked before the data, so a closed handle reports EBADF even
                    // when data is nil.
                    int fd = requireOpen(self, sel);
                    if (!data)
                        detail::raise(self, sel, "nil data");
                    std::vector<std::uint8_t> bytes = data->bytes;
                    std::size_t done = 0;
                    // write may take fewer bytes than asked, so done advances by each count until
                    // every byte is written. EINTR retries the same remaining range.
                    while (done < bytes.size()) {
                        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
                        if (n < 0) {
                            if (errno == EINTR)
                                continue;
                            operationFailed(self, sel, errno);
                        }
                        done += static_cast<std::size_t>(n);
                    }
                })
        .method("seekToEndOfFile",
                [](FileHandleObject* self, SEL sel) { return seek(self, sel, 0, SEEK_END); })
        .method("seekToFileOffset:",
                [](FileHandleObject* self, SEL sel, unsigned long long offset) {
                    // The resulting offset is dropped; a failed seek still raises inside seek.
                    seek(self, sel, static_cast<off_t>(offset), SEEK_SET);
                })
        .method("offsetInFile", [](FileHandleObject* self, SEL sel) { return seek(self, sel, 0, SEEK_CUR); })
        .method("truncateFileAtOffset:",
                [](FileHandleObject* self, SEL sel, unsigned long long offset) {
                    // ftruncate shortens the file, or extends it with zeros, without moving the
                    // position. The seek that follows places the position at the new end.
                    if (::ftruncate(requireOpen(self, sel), static_cast<off_t>(offset)) != 0)
                        operationFailed(self, sel, errno);
                    seek(self, sel, static_cast<off_t>(offset), SEEK_SET);
                })
        .method("synchronizeFile", [](FileHandleObject* self, SEL sel) { ::fsync(requireOpen(self, sel)); })
        // The open file's descriptor, for reading or writing it with the C library's calls; it
        // belongs to the handle, which closes it (-1 once closed).
        .method("fileDescriptor", [](FileHandleObject* self, SEL) -> int { return self->fd; })
        .method("closeFile",
                [](FileHandleObject* self, SEL) {
                    // std::exchange marks the handle closed before close runs. A second closeFile
                    // then does nothing, and the destructor does not close the descriptor again.
                    if (self->fd >= 0)
                        ::close(std::exchange(self->fd, -1));
                })
        .build();
}

} // namespace ns
