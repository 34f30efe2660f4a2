// NSData and NSMutableData: bytes.
#include "foundation/data_object.h"
#include "foundation/error_object.h"
#include "foundation/file_access.h"
#include "foundation/foundation_support.h"
#include "foundation/foundation_types.h"
#include "foundation/string_object.h"
#include "foundation/unicode.h"
#include "runtime/class_builder.h"

namespace ns {

using namespace objc;

// Builds a DataObject of class cls, or of NSData when cls is null, holding its own copy of the
// bytes. The view passed in is not kept, so it may point at temporary storage or at another
// object's bytes.
Ref<DataObject> makeData(std::string_view bytes, Class cls) {
    Ref<DataObject> d = detail::instantiate<DataObject>(cls ? cls : detail::classNamed("NSData"));
    d->bytes.assign(bytes.begin(), bytes.end());
    return d;
}

namespace {

// Options of writeToFile:options:error: and dataWithContentsOfFile:options:error:.
constexpr NSUInteger kWritingAtomic = 1;

// Wraps the object's byte vector as chars without copying. The view is valid only until the vector
// is next resized, reassigned or destroyed.
std::string_view view(const DataObject* d) {
    return {reinterpret_cast<const char*>(d->bytes.data()), d->bytes.size()};
}

// Reads the whole file in one call. On failure it stores a Cocoa file error, built from the POSIX
// code, through storeError and returns nil. On success it builds the result with
// detail::receiverClass(self), so a call made through NSMutableData yields that class.
Ref<> readData(id self, const std::string& path, Ref<>* error) {
    files::ReadResult read = files::readWhole(path);
    if (!read.bytes) {
        storeError(error, fileError(FileOperation::Read, path, read.error));
        return nullptr;
    }
    return makeData(*read.bytes, detail::receiverClass(self));
}

// files::writeWhole returns zero on success and a POSIX error number otherwise. A nonzero value
// becomes a file error stored through error, and the method returns NO.
BOOL writeData(DataObject* self, const std::string& path, bool atomically, Ref<>* error) {
    if (int err = files::writeWhole(path, view(self), atomically)) {
        storeError(error, fileError(FileOperation::Write, path, err));
        return NO;
    }
    return YES;
}

// Prints each byte as two lowercase hex digits, high nibble first, with a space before every
// fourth byte after the first. Five bytes 12 34 56 78 9a give "<12345678 9a>", and empty data
// gives "<>".
std::string describeBytes(const DataObject* d) {
    static const char* hex = "0123456789abcdef";
    std::string out = "<";
    for (std::size_t i = 0; i < d->bytes.size(); ++i) {
        if (i && i % 4 == 0)
            out += ' ';
        out += hex[d->bytes[i] >> 4];
        out += hex[d->bytes[i] & 15];
    }
    return out + ">";
}

} // namespace

// Registers NSData and NSMutableData with the runtime. The class methods create instances through
// the receiver's class. The instance methods read or change the DataObject's byte vector directly.
void installData(Runtime& rt) {
    ClassBuilder(rt, "NSData", "NSObject")
        .native<DataObject>()
        .classMethod("data", [](id self, SEL) -> Ref<> { return makeData({}, detail::receiverClass(self)); })
        .classMethod(
            "dataWithBytes:length:",
            [](id self, SEL, const void* bytes, NSUInteger length) -> Ref<> {
                // A null pointer yields empty data whatever length says, so nothing is read
                // through it.
                if (!bytes)
                    length = 0;
                return makeData({static_cast<const char*>(bytes), length}, detail::receiverClass(self));
            })
        .classMethod("dataWithData:",
                     [](id self, SEL, DataObject* other) -> Ref<> {
                         // A nil other gives empty data rather than raising.
                         return makeData(other ? view(other) : std::string_view(),
                                         detail::receiverClass(self));
                     })
        .classMethod("dataWithContentsOfFile:",
                     [](id self, SEL sel, id path) {
                         // Passing nullptr for error means a failed read only returns nil.
                         return readData(self, detail::devicePathArgument(self, sel, path), nullptr);
                     })
        .classMethod("dataWithContentsOfFile:options:error:",
                     [](id self, SEL sel, id path, NSUInteger, Ref<>* error) {
                         // The options argument is ignored, so this differs from the plain variant
                         // only in reporting errors.
                         return readData(self, detail::devicePathArgument(self, sel, path), error);
                     })
        .classMethod("dataWithContentsOfURL:",
                     [](id self, SEL, id url) -> Ref<> {
                         // Only URLs that devicePathOfFileURL maps to a path are read; any other
                         // URL gives nil without touching the file system.
                         auto path = detail::devicePathOfFileURL(url);
                         return path ? readData(self, *path, nullptr) : nullptr;
                     })
        .method("initWithContentsOfFile:",
                [](DataObject* self, SEL sel, id path) -> Ref<> {
                    // Unlike the class methods, a failed read returns nil with no error object,
                    // and the receiver's bytes are left as they were.
                    files::ReadResult read = files::readWhole(detail::devicePathArgument(self, sel, path));
                    if (!read.bytes)
                        return nullptr;
                    self->bytes.assign(read.bytes->begin(), read.bytes->end());
                    return Ref<>(self);
                })
        .method("initWithBytes:length:",
                [](DataObject* self, SEL, const void* bytes, NSUInteger length) -> Ref<> {
                    // A null bytes pointer keeps whatever bytes the object already holds rather
                    // than clearing them.
                    if (bytes)
                        self->bytes.assign(static_cast<const std::uint8_t*>(bytes),
                                           static_cast<const std::uint8_t*>(bytes) + length);
                    return Ref<>(self);
                })
        .method("length", [](DataObject* self, SEL) -> NSUInteger { return self->bytes.size(); })
        .method("bytes", [](DataObject* self, SEL) -> const void* { return self->bytes.data(); })
        .method("subdataWithRange:",
                [](DataObject* self, SEL sel, NSRange r) -> Ref<> {
                    // Checks the length against the space left after location instead of computing
                    // location + length, which could wrap around. With 10 bytes, {8, 3} raises
                    // since 3 > 2, while {10, 0} passes and gives empty data.
                    if (r.location > self->bytes.size() || r.length > self->bytes.size() - r.location)
                        detail::raise(self, sel,
                                      "range {" + std::to_string(r.location) + ", " +
                                          std::to_string(r.length) + "} exceeds data length " +
                                          std::to_string(self->bytes.size()));
                    // No class is passed, so the subdata takes makeData's default class even when
                    // the receiver is mutable.
                    return makeData(view(self).substr(r.location, r.length));
                })
        .method("isEqualToData:",
                [](DataObject* self, SEL, DataObject* other) -> BOOL {
                    // Compares contents, so two distinct objects with the same bytes are equal,
                    // while nil never is.
                    return other && other->bytes == self->bytes;
                })
        .method("isEqual:",
                [](DataObject* self, SEL, id other) -> BOOL {
                    // Any object that native_cast cannot view as a DataObject compares unequal.
                    auto* o = native_cast<DataObject>(other);
                    return o && o->bytes == self->bytes;
                })
        .method("hash",
                [](DataObject* self, SEL) -> NSUInteger { return std::hash<std::string_view>{}(view(self)); })
        .method("copyWithZone:", [](DataObject* self, SEL, id) -> Ref<> { return Ref<>(self); })
        .method("mutableCopyWithZone:",
                [](DataObject* self, SEL, id) -> Ref<> {
                    // The mutable copy is always a fresh NSMutableData with its own bytes, so
                    // changes to it never reach the receiver.
                    return makeData(view(self), detail::classNamed("NSMutableData"));
                })
        .method("description",
                [](DataObject* self, SEL) -> Ref<> {
                    // describeBytes produces only ASCII, so the lenient UTF-8 decode maps it
                    // character for character.
                    return makeString(unicode::decodeUtf8Lenient(describeBytes(self)));
                })
        .method("writeToFile:atomically:",
                [](DataObject* self, SEL sel, id path, BOOL atomically) -> BOOL {
                    // No error pointer is given, so a failed write only returns NO.
                    return writeData(self, detail::devicePathArgument(self, sel, path), atomically, nullptr);
                })
        .method("writeToFile:options:error:",
                [](DataObject* self, SEL sel, id path, NSUInteger options, Ref<>* error) -> BOOL {
                    // Only the kWritingAtomic bit of options is honoured; all other bits are
                    // ignored.
                    return writeData(self, detail::devicePathArgument(self, sel, path),
                                     options & kWritingAtomic, error);
                })
        .method("writeToURL:atomically:",
                [](DataObject* self, SEL, id url, BOOL atomically) -> BOOL {
                    // A URL with no file path yields NO without any write being attempted.
                    auto path = detail::devicePathOfFileURL(url);
                    return path && writeData(self, *path, atomically, nullptr);
                })
        .build();

    // Builds on NSData's DataObject storage and adds methods that change the byte vector in place.
    // It replaces copyWithZone: so that a copy never shares the receiver's changing bytes.
    ClassBuilder(rt, "NSMutableData", "NSData")
        .classMethod(
            "dataWithCapacity:",
            [](id self, SEL, NSUInteger) -> Ref<> { return makeData({}, detail::receiverClass(self)); })
        .classMethod("dataWithLength:",
                     [](id self, SEL, NSUInteger length) -> Ref<> {
                         // resize value-initialises the new elements, so dataWithLength: with 4
                         // gives four zero bytes.
                         Ref<DataObject> d = makeData({}, detail::receiverClass(self));
                         d->bytes.resize(length);
                         return d;
                     })
        .method("copyWithZone:", [](DataObject* self, SEL, id) -> Ref<> { return makeData(view(self)); })
        .method("appendData:",
                [](DataObject* self, SEL, DataObject* other) {
                    // A nil other appends nothing. Inserting a vector's own range into itself
                    // could reallocate it while still reading from it, which the local copy
                    // avoids.
                    if (other) {
                        std::vector<std::uint8_t> copy = other->bytes; // other may be self
                        self->bytes.insert(self->bytes.end(), copy.begin(), copy.end());
                    }
                })
        .method("appendBytes:length:",
                [](DataObject* self, SEL, const void* bytes, NSUInteger length) {
                    // A null pointer appends nothing, whatever the length.
                    if (bytes)
                        self->bytes.insert(self->bytes.end(), static_cast<const std::uint8_t*>(bytes),
                                           static_cast<const std::uint8_t*>(bytes) + length);
                })
        .method("setLength:", [](DataObject* self, SEL, NSUInteger length) { self->bytes.resize(length); })
        .method("setData:",
                [](DataObject* self, SEL, DataObject* other) {
                    // The right side builds a new vector before it is assigned, so passing self as
                    // other keeps the bytes unchanged. A nil other empties the data.
                    if (other)
                        self->bytes = std::vector<std::uint8_t>(other->bytes);
                    else
                        self->bytes.clear();
                })
        .build();
}

} // namespace ns
