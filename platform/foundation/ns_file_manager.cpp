// NSFileManager: the items of the device's file system.
#include "foundation/array_object.h"
#include "foundation/data_object.h"
#include "foundation/error_object.h"
#include "foundation/file_access.h"
#include "foundation/foundation_state.h"
#include "foundation/foundation_support.h"
#include "foundation/foundation_types.h"
#include "foundation/string_object.h"
#include "foundation/unicode.h"
#include "runtime/class_builder.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace ns {

using namespace objc;
namespace fs = std::filesystem;

namespace {

// stat() of the item a device path names (links followed); errno on failure.
int statItem(const std::string& devicePath, struct stat& st) {
    return ::stat(files::hostPath(devicePath).c_str(), &st) == 0 ? 0 : errno;
}

// Stores, through the caller's error pointer, an error for op on path with errno err, then returns
// false so that error paths can end with `return fail(...)`.
bool fail(Ref<>* error, FileOperation op, const std::string& path, int err) {
    storeError(error, fileError(op, path, err));
    return false;
}

// Errors in the generic or system category carry an errno value. Any other category becomes EIO,
// so fileError always receives an errno.
int errnoOf(const std::error_code& ec) {
    return ec.category() == std::generic_category() || ec.category() == std::system_category() ? ec.value()
                                                                                               : EIO;
}

// Any nonzero errno from files::removeItem becomes an error of kind Other that names the path.
BOOL removeItem(const std::string& path, Ref<>* error) {
    if (int err = files::removeItem(path))
        return fail(error, FileOperation::Other, path, err);
    return YES;
}

// ENOENT is blamed on the source as a read failure. Every other errno is reported against the
// destination as a write failure; EEXIST, for example, names `to`.
BOOL copyItem(const std::string& from, const std::string& to, Ref<>* error) {
    if (int err = files::copyItem(from, to))
        return fail(error, err == ENOENT ? FileOperation::Read : FileOperation::Write,
                    err == ENOENT ? from : to, err);
    return YES;
}

// ENOENT names the source with kind Other. Any other errno names the destination as a write
// failure.
BOOL moveItem(const std::string& from, const std::string& to, Ref<>* error) {
    if (int err = files::moveItem(from, to))
        return fail(error, err == ENOENT ? FileOperation::Other : FileOperation::Write,
                    err == ENOENT ? from : to, err);
    return YES;
}

} // namespace

void installFileManager(Runtime& rt) {
    ClassBuilder(rt, "NSFileManager", "NSObject")
        .classMethod("defaultManager",
                     [](id self, SEL) {
                         // The instance is built with alloc then init, so a subclass's init runs.
                         // sharedInstance keeps it in FoundationState::fileManager.
                         return sharedInstance(&FoundationState::fileManager, [&] {
                             return send<Ref<>>(send<Ref<>>(self, OBJC_SEL("alloc")), OBJC_SEL("init"));
                         });
                     })
        .method("fileExistsAtPath:",
                [](id self, SEL sel, id path) -> BOOL {
                    struct stat st {};
                    // A nil path returns NO before devicePathArgument runs. stat follows links, so
                    // a link whose target is missing counts as absent.
                    return path && statItem(detail::devicePathArgument(self, sel, path), st) == 0;
                })
        .method("fileExistsAtPath:isDirectory:",
                [](id self, SEL sel, id path, bool* isDirectory) -> BOOL {
                    struct stat st {};
                    // isDirectory is written only on success; when NO is returned it is left
                    // untouched.
                    if (!path || statItem(detail::devicePathArgument(self, sel, path), st) != 0)
                        return NO;
                    if (isDirectory)
                        *isDirectory = S_ISDIR(st.st_mode);
                    return YES;
                })
        .method("isReadableFileAtPath:",
                [](id self, SEL sel, id path) -> BOOL {
                    return path && files::mayRead(detail::devicePathArgument(self, sel, path));
                })
        .method("isWritableFileAtPath:",
                [](id self, SEL sel, id path) -> BOOL {
                    return path && files::mayWrite(detail::devicePathArgument(self, sel, path));
                })
        .method("isDeletableFileAtPath:",
                [](id self, SEL sel, id path) -> BOOL {
                    return path && files::mayRemove(detail::devicePathArgument(self, sel, path));
                })
        .method("contentsOfDirectoryAtPath:error:",
                [](id self, SEL sel, id path, Ref<>* error) -> Ref<> {
                    std::string p = detail::devicePathArgument(self, sel, path);
                    fs::path host = files::hostPath(p);
                    std::error_code ec;
                    // An item that exists but cannot be read reports EACCES. A missing path falls
                    // through, so the iterator's own error, such as ENOENT, is the one reported.
                    if (fs::exists(host, ec) && !files::mayRead(p)) {
                        fail(error, FileOperation::Read, p, EACCES);
                        return nullptr;
                    }
                    fs::directory_iterator it(host, ec);
                    if (ec) {
                        fail(error, FileOperation::Read, p, errnoOf(ec));
                        return nullptr;
                    }
                    std::vector<std::string> names;
                    // An error while advancing ends the listing quietly and keeps the names
                    // gathered so far.
                    for (; it != fs::directory_iterator(); it.increment(ec)) {
                        if (ec)
                            break;
                        names.push_back(it->path().filename().string());
                    }
                    // Names are sorted by their bytes, so the result does not depend on the order
                    // the directory returns them.
                    std::sort(names.begin(), names.end());
                    std::vector<Ref<>> items;
                    for (auto& n : names)
                        items.push_back(makeString(unicode::decodeUtf8Lenient(n)));
                    return makeArray(std::move(items));
                })
        .method("createDirectoryAtPath:withIntermediateDirectories:attributes:error:",
                [](id self, SEL sel, id path, BOOL intermediates, id, Ref<>* error) -> BOOL {
                    std::string p = detail::devicePathArgument(self, sel, path);
                    if (int err = files::createFolder(p, intermediates))
                        return fail(error, FileOperation::Write, p, err);
                    return YES;
                })
        .method("createFileAtPath:contents:attributes:",
                [](id self, SEL sel, id path, id contents, id) -> BOOL {
                    std::string p = detail::devicePathArgument(self, sel, path);
                    // When contents is nil or is not a data object, the bytes are empty and an
                    // empty file is written. YES means writeWhole returned 0.
                    auto* d = native_cast<DataObject>(contents);
                    std::string_view bytes =
                        d ? std::string_view(reinterpret_cast<const char*>(d->bytes.data()), d->bytes.size())
                          : std::string_view();
                    return files::writeWhole(p, bytes, true) == 0;
                })
        .method("contentsAtPath:",
                [](id self, SEL sel, id path) -> Ref<> {
                    files::ReadResult read = files::readWhole(detail::devicePathArgument(self, sel, path));
                    // nil when the read produced no bytes object, that is, when it failed.
                    return read.bytes ? Ref<>(makeData(*read.bytes)) : nullptr;
                })
        .method("removeItemAtPath:error:",
                [](id self, SEL sel, id path, Ref<>* error) -> BOOL {
                    return removeItem(detail::devicePathArgument(self, sel, path), error);
                })
        .method("removeItemAtURL:error:",
                [](id, SEL, id url, Ref<>* error) -> BOOL {
                    // A URL with no device path yields NSFileNoSuchFileError with no userInfo.
                    auto p = detail::devicePathOfFileURL(url);
                    if (!p) {
                        storeError(error, makeError(NSCocoaErrorDomain, NSFileNoSuchFileError, nullptr));
                        return NO;
                    }
                    return removeItem(*p, error);
                })
        .method("copyItemAtPath:toPath:error:",
                [](id self, SEL sel, id from, id to, Ref<>* error) -> BOOL {
                    return copyItem(detail::devicePathArgument(self, sel, from),
                                    detail::devicePathArgument(self, sel, to), error);
                })
        .method("moveItemAtPath:toPath:error:",
                [](id self, SEL sel, id from, id to, Ref<>* error) -> BOOL {
                    return moveItem(detail::devicePathArgument(self, sel, from),
                                    detail::devicePathArgument(self, sel, to), error);
                })
        .build();
}

} // namespace ns
