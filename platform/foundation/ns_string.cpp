// NSString: immutable UTF-16 text.
#include "foundation/array_object.h"
#include "foundation/data_object.h"
#include "foundation/error_object.h"
#include "foundation/file_access.h"
#include "foundation/foundation_support.h"
#include "foundation/foundation_types.h"
#include "foundation/numeric_text.h"
#include "foundation/path_components.h"
#include "foundation/process_paths.h"
#include "foundation/string_encoding.h"
#include "foundation/string_format.h"
#include "foundation/string_object.h"
#include "foundation/string_search.h"
#include "foundation/unicode.h"
#include "runtime/class_builder.h"

namespace ns {

using namespace objc;

// Encodes the text once and caches the pointer until textChanged clears it. Each encoded string
// stays in buffers_ for the object's lifetime, so pointers handed out earlier stay valid even
// after the text changes. The mutex guards both the cache and the list.
const char* StringObject::utf8() {
    std::lock_guard lock(buffersMutex_);
    if (!currentUtf8_) {
        buffers_.push_back(std::make_unique<std::string>(unicode::encodeUtf8(text)));
        currentUtf8_ = buffers_.back()->c_str();
    }
    return currentUtf8_;
}

// Stores one more encoded buffer next to the UTF-8 ones and returns its pointer, valid for the
// object's lifetime. Each call adds a buffer and none is reused.
const char* StringObject::keepBuffer(std::string bytes) {
    std::lock_guard lock(buffersMutex_);
    buffers_.push_back(std::make_unique<std::string>(std::move(bytes)));
    return buffers_.back()->c_str();
}

// Must follow every write to text so that the next utf8() call re-encodes. Older buffers stay
// allocated because callers may still hold them.
void StringObject::textChanged() {
    std::lock_guard lock(buffersMutex_);
    currentUtf8_ = nullptr;
}

// Gives the text of any string object. nil or a non-string gives nullptr, which lets methods
// accept strings passed as plain id.
const std::u16string* stringText(Object* obj) {
    auto* s = native_cast<StringObject>(obj);
    return s ? &s->text : nullptr;
}

// A null class falls back to NSString, so helpers that build plain results can leave it out.
Ref<StringObject> makeString(std::u16string text, Class cls) {
    Ref<StringObject> s = detail::instantiate<StringObject>(cls ? cls : detail::classNamed("NSString"));
    s->text = std::move(text);
    return s;
}

namespace {

std::string describeRange(NSRange r) {
    // Formats a range as "{location, length}", for example "{3, 2}", for the out-of-bounds
    // messages.
    return "{" + std::to_string(r.location) + ", " + std::to_string(r.length) + "}";
}

// Checks location first, then compares length against length - location, so location + length is
// never computed and cannot overflow. For a text of length 5, {3, 2} fits, {4, 2} does not, and
// {5, 0} fits as an empty range at the end.
bool rangeFits(NSRange r, std::size_t length) {
    return r.location <= length && r.length <= length - r.location;
}

// Raises on nil. The returned reference points into the argument and stays valid while the
// argument lives.
const std::u16string& requireText(id self, SEL sel, StringObject* arg) {
    if (!arg)
        detail::raise(self, sel, "nil argument");
    return arg->text;
}

Ref<> newStringLike(id self, std::u16string text) {
    // Results of an immutable operation are immutable strings, whatever the receiver's class.
    (void)self;
    return makeString(std::move(text));
}

// Mixes each UTF-16 code unit into a 64-bit state with an XOR and then a multiply. Equal texts
// hash alike, matching isEqual:, which compares texts unit by unit. On a 32-bit NSUInteger the
// result is truncated.
NSUInteger hashText(std::u16string_view text) {
    std::uint64_t h = 1469598103934665603ull;
    for (char16_t c : text) {
        h ^= static_cast<std::uint64_t>(c);
        h *= 1099511628211ull;
    }
    return static_cast<NSUInteger>(h);
}

// Percent-escapes what may not stand in a URL: controls, space, non-ASCII (as the bytes of
// the encoding) and " % < > [ \ ] ^ ` { | }.
std::optional<std::u16string> addPercentEscapes(std::u16string_view text, NSStringEncoding encoding) {
    // Escaping works on the bytes of the encoded text, not on UTF-16 units. Text the encoding
    // cannot represent without loss gives nullopt.
    auto bytes = encodeText(text, encoding, false);
    if (!bytes)
        return std::nullopt;
    static const char* hex = "0123456789ABCDEF";
    std::u16string out;
    for (unsigned char b : *bytes) {
        // Escapes bytes up to and including space, bytes 0x7F and above, and the listed
        // punctuation. For example, "a b" gives "a%20b", and é in UTF-8 (bytes C3 A9) gives
        // "%C3%A9".
        bool escape = b <= 0x20 || b >= 0x7F ||
                      std::string_view("\"%<>[\\]^`{|}").find(static_cast<char>(b)) != std::string_view::npos;
        if (escape) {
            out += u'%';
            // The high nibble comes first, then the low one, both as uppercase hex digits.
            out += static_cast<char16_t>(hex[b >> 4]);
            out += static_cast<char16_t>(hex[b & 15]);
        } else {
            out += static_cast<char16_t>(b);
        }
    }
    return out;
}

// Turns each %XX into a raw byte, passes ASCII units through unchanged, and encodes any other unit
// in the given encoding. The whole byte string is decoded at the end, so multi-byte escapes such
// as "%C3%A9" join into one character.
std::optional<std::u16string> replacePercentEscapes(std::u16string_view text, NSStringEncoding encoding) {
    auto hexValue = [](char16_t c) -> int {
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
        return -1;
    };
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'%') {
            // A % without two following units fails the whole decode; "50%" and "%4" both return
            // nullopt, while "%41" is accepted.
            if (i + 2 >= text.size())
                return std::nullopt;
            // Both hex digits must be valid; "%G1" fails the whole decode.
            int hi = hexValue(text[i + 1]), lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0)
                return std::nullopt;
            // Both letter cases are accepted, so "%2f" and "%2F" both give the byte 0x2F.
            bytes += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if (text[i] < 0x80) {
            bytes += static_cast<char>(text[i]);
        } else {
            // A unit at or above 0x80 is encoded on its own in the target encoding; if that fails,
            // the whole result is nullopt.
            auto rest = encodeText(text.substr(i, 1), encoding, false);
            if (!rest)
                return std::nullopt;
            bytes += *rest;
        }
    }
    // The assembled bytes must decode in the encoding, otherwise the result is nullopt.
    return decodeText(bytes, encoding);
}

// Reads a file as text for the `...ContentsOfFile:encoding:error:` methods.
std::optional<std::u16string> readTextFile(id path, NSStringEncoding encoding, Ref<>* error) {
    // A nil or non-string path reports a read error with an empty path and ENOENT.
    const std::u16string* p = stringText(path);
    if (!p) {
        storeError(error, fileError(FileOperation::Read, "", ENOENT));
        return std::nullopt;
    }
    std::string devicePath = unicode::encodeUtf8(*p);
    files::ReadResult read = files::readWhole(devicePath);
    if (!read.bytes) {
        storeError(error, fileError(FileOperation::Read, devicePath, read.error));
        return std::nullopt;
    }
    // The file was read but its bytes don't decode in the requested encoding. The error then names
    // the encoding rather than the file, and the result is nullopt.
    auto text = decodeText(*read.bytes, encoding);
    if (!text)
        storeError(error, makeError(NSCocoaErrorDomain, NSFileReadInapplicableStringEncodingError, nullptr));
    return text;
}

} // namespace

// Creation class methods build instances of the receiving class. Derived strings from instance
// methods go through newStringLike, which always makes a plain NSString.
void installString(Runtime& rt) {
    ClassBuilder(rt, "NSString", "NSObject")
        .native<StringObject>()
        // ---- making strings
        .classMethod("string",
                     [](id self, SEL) -> Ref<> { return makeString(u"", detail::receiverClass(self)); })
        .classMethod("stringWithString:",
                     [](id self, SEL sel, StringObject* other) -> Ref<> {
                         // Copies other's text into a new instance of the receiving class; nil
                         // raises.
                         return makeString(requireText(self, sel, other), detail::receiverClass(self));
                     })
        .classMethod("stringWithUTF8String:",
                     [](id self, SEL sel, const char* bytes) -> Ref<> {
                         if (!bytes)
                             detail::raise(self, sel, "NULL cString");
                         // A NULL pointer raises, but invalid UTF-8 only yields nil.
                         auto text = unicode::decodeUtf8(bytes);
                         return text ? Ref<>(makeString(std::move(*text), detail::receiverClass(self)))
                                     : nullptr;
                     })
        .classMethod("stringWithCString:encoding:",
                     [](id self, SEL sel, const char* bytes, NSStringEncoding encoding) -> Ref<> {
                         if (!bytes)
                             detail::raise(self, sel, "NULL cString");
                         // Bytes that don't decode in the given encoding yield nil.
                         auto text = decodeText(bytes, encoding);
                         return text ? Ref<>(makeString(std::move(*text), detail::receiverClass(self)))
                                     : nullptr;
                     })
        .classMethod("stringWithFormat:",
                     [](id self, SEL sel, StringObject* format) -> Ref<> {
                         // formatText gets an empty argument list, so only the format text itself
                         // is processed.
                         return makeString(formatText(requireText(self, sel, format), {}),
                                           detail::receiverClass(self));
                     })
        .classMethod("stringWithContentsOfFile:encoding:error:",
                     [](id self, SEL, id path, NSStringEncoding encoding, Ref<>* error) -> Ref<> {
                         // On failure the result is nil and error, when given, receives the file
                         // or encoding error.
                         auto text = readTextFile(path, encoding, error);
                         return text ? Ref<>(makeString(std::move(*text), detail::receiverClass(self)))
                                     : nullptr;
                     })
        .method("initWithString:",
                [](StringObject* self, SEL sel, StringObject* other) -> Ref<> {
                    // Every init writes text in place and then calls textChanged, so UTF8String
                    // never returns bytes of the old text.
                    self->text = requireText(self, sel, other);
                    self->textChanged();
                    return Ref<>(self);
                })
        .method("initWithUTF8String:",
                [](StringObject* self, SEL sel, const char* bytes) -> Ref<> {
                    if (!bytes)
                        detail::raise(self, sel, "NULL cString");
                    auto text = unicode::decodeUtf8(bytes);
                    // On invalid UTF-8 the init returns nil and leaves text unchanged.
                    if (!text)
                        return nullptr;
                    self->text = std::move(*text);
                    self->textChanged();
                    return Ref<>(self);
                })
        .method("initWithData:encoding:",
                [](StringObject* self, SEL, id data, NSStringEncoding encoding) -> Ref<> {
                    // A nil or non-data argument decodes as zero bytes.
                    auto* d = native_cast<DataObject>(data);
                    std::string_view bytes =
                        d ? std::string_view(reinterpret_cast<const char*>(d->bytes.data()), d->bytes.size())
                          : std::string_view();
                    auto text = decodeText(bytes, encoding);
                    if (!text)
                        return nullptr;
                    self->text = std::move(*text);
                    self->textChanged();
                    return Ref<>(self);
                })
        .method("initWithBytes:length:encoding:",
                [](StringObject* self, SEL, const void* bytes, NSUInteger length,
                   NSStringEncoding encoding) -> Ref<> {
                    // NULL with length 0 is allowed and decodes as empty text. NULL with a nonzero
                    // length returns nil.
                    if (!bytes && length)
                        return nullptr;
                    auto text =
                        decodeText(std::string_view(static_cast<const char*>(bytes), length), encoding);
                    if (!text)
                        return nullptr;
                    self->text = std::move(*text);
                    self->textChanged();
                    return Ref<>(self);
                })
        .method("initWithFormat:",
                [](StringObject* self, SEL sel, StringObject* format) -> Ref<> {
                    // Formats with an empty argument list, as stringWithFormat: does, but into the
                    // receiver.
                    self->text = formatText(requireText(self, sel, format), {});
                    self->textChanged();
                    return Ref<>(self);
                })
        .method("initWithContentsOfFile:encoding:error:",
                [](StringObject* self, SEL, id path, NSStringEncoding encoding, Ref<>* error) -> Ref<> {
                    auto text = readTextFile(path, encoding, error);
                    if (!text)
                        return nullptr;
                    self->text = std::move(*text);
                    self->textChanged();
                    return Ref<>(self);
                })
        // ---- identity and copies
        .method("description", [](StringObject* self, SEL) { return Ref<>(self); })
        .method("copyWithZone:", [](StringObject* self, SEL, id) -> Ref<> { return Ref<>(self); })
        .method("mutableCopyWithZone:",
                [](StringObject* self, SEL, id) -> Ref<> {
                    // The mutable copy is a new NSMutableString object with the same text.
                    // copyWithZone: above returns self instead.
                    return makeString(self->text, detail::classNamed("NSMutableString"));
                })
        .method("isEqual:",
                [](StringObject* self, SEL, id other) -> BOOL {
                    // Accepts any object with string text, so an NSMutableString equals an
                    // NSString with the same units. Comparison is by UTF-16 unit, with no
                    // normalization.
                    const std::u16string* t = stringText(other);
                    return t && *t == self->text;
                })
        .method("isEqualToString:",
                [](StringObject* self, SEL, StringObject* other) -> BOOL {
                    // nil gives NO; otherwise the texts are compared unit for unit.
                    return other && other->text == self->text;
                })
        .method("hash", [](StringObject* self, SEL) -> NSUInteger { return hashText(self->text); })
        // ---- characters
        .method("length", [](StringObject* self, SEL) -> NSUInteger { return self->text.size(); })
        .method("characterAtIndex:",
                [](StringObject* self, SEL sel, NSUInteger index) -> unichar {
                    // Indexes count UTF-16 code units, so an index equal to the length raises.
                    if (index >= self->text.size())
                        detail::raise(self, sel,
                                      "Index " + std::to_string(index) + " out of bounds; string length " +
                                          std::to_string(self->text.size()));
                    // For characters outside the Basic Multilingual Plane this returns a single
                    // surrogate half.
                    return self->text[index];
                })
        .method("UTF8String", [](StringObject* self, SEL) -> const char* { return self->utf8(); })
        .method("fileSystemRepresentation",
                [](StringObject* self, SEL) -> const char* { return self->utf8(); })
        .method("cStringUsingEncoding:",
                [](StringObject* self, SEL, NSStringEncoding encoding) -> const char* {
                    // UTF-8 reuses the cached buffer. Other encodings allocate a new kept buffer
                    // on every call. Conversion is strict, so text that cannot be encoded returns
                    // NULL.
                    if (encoding == NSUTF8StringEncoding)
                        return self->utf8();
                    auto bytes = encodeText(self->text, encoding, false);
                    return bytes ? self->keepBuffer(std::move(*bytes)) : nullptr;
                })
        .method("substringFromIndex:",
                [](StringObject* self, SEL sel, NSUInteger index) -> Ref<> {
                    // An index equal to the length is allowed and yields an empty string.
                    if (index > self->text.size())
                        detail::raise(self, sel,
                                      "Index " + std::to_string(index) + " out of bounds; string length " +
                                          std::to_string(self->text.size()));
                    return newStringLike(self, self->text.substr(index));
                })
        .method("substringToIndex:",
                [](StringObject* self, SEL sel, NSUInteger index) -> Ref<> {
                    // An index of 0 yields an empty string, and an index equal to the length
                    // copies the whole text.
                    if (index > self->text.size())
                        detail::raise(self, sel,
                                      "Index " + std::to_string(index) + " out of bounds; string length " +
                                          std::to_string(self->text.size()));
                    return newStringLike(self, self->text.substr(0, index));
                })
        .method("substringWithRange:",
                [](StringObject* self, SEL sel, NSRange range) -> Ref<> {
                    // rangeFits rejects out-of-bounds and overflowing ranges before substr runs.
                    if (!rangeFits(range, self->text.size()))
                        detail::raise(self, sel,
                                      "Range " + describeRange(range) + " out of bounds; string length " +
                                          std::to_string(self->text.size()));
                    return newStringLike(self, self->text.substr(range.location, range.length));
                })
        // ---- searching and comparing
        .method("hasPrefix:",
                [](StringObject* self, SEL, StringObject* prefix) -> BOOL {
                    // An empty prefix gives NO even though every text starts with it; nil also
                    // gives NO.
                    return prefix && !prefix->text.empty() && self->text.starts_with(prefix->text);
                })
        .method("hasSuffix:",
                [](StringObject* self, SEL, StringObject* suffix) -> BOOL {
                    // Same rules as hasPrefix:: an empty or nil suffix gives NO.
                    return suffix && !suffix->text.empty() && self->text.ends_with(suffix->text);
                })
        .method("rangeOfString:",
                [](StringObject* self, SEL sel, StringObject* needle) -> NSRange {
                    // Searches the whole text with no options.
                    return findText(self->text, requireText(self, sel, needle), 0, {0, self->text.size()});
                })
        .method(
            "rangeOfString:options:",
            [](StringObject* self, SEL sel, StringObject* needle, NSStringCompareOptions options) -> NSRange {
                return findText(self->text, requireText(self, sel, needle), options, {0, self->text.size()});
            })
        .method("rangeOfString:options:range:",
                [](StringObject* self, SEL sel, StringObject* needle, NSStringCompareOptions options,
                   NSRange range) -> NSRange {
                    if (!rangeFits(range, self->text.size()))
                        detail::raise(self, sel,
                                      "Range " + describeRange(range) + " out of bounds; string length " +
                                          std::to_string(self->text.size()));
                    // The range is checked first, so findText only receives ranges inside the
                    // text.
                    return findText(self->text, requireText(self, sel, needle), options, range);
                })
        .method("compare:",
                [](StringObject* self, SEL sel, StringObject* other) -> NSComparisonResult {
                    // Literal comparison; a nil argument raises.
                    return unicode::compareLiteral(self->text, requireText(self, sel, other));
                })
        .method("compare:options:",
                [](StringObject* self, SEL sel, StringObject* other,
                   NSStringCompareOptions options) -> NSComparisonResult {
                    const std::u16string& t = requireText(self, sel, other);
                    // Only the NSCaseInsensitiveSearch bit changes the result; any other option
                    // bits fall back to literal comparison.
                    return (options & NSCaseInsensitiveSearch)
                               ? unicode::compareCaseInsensitive(self->text, t)
                               : unicode::compareLiteral(self->text, t);
                })
        .method("caseInsensitiveCompare:",
                [](StringObject* self, SEL sel, StringObject* other) -> NSComparisonResult {
                    return unicode::compareCaseInsensitive(self->text, requireText(self, sel, other));
                })
        .method("localizedCaseInsensitiveCompare:",
                [](StringObject* self, SEL sel, StringObject* other) -> NSComparisonResult {
                    // No locale is consulted; this behaves exactly like caseInsensitiveCompare:.
                    return unicode::compareCaseInsensitive(self->text, requireText(self, sel, other));
                })
        // ---- derived strings
        .method("lowercaseString",
                [](StringObject* self, SEL) -> Ref<> {
                    return newStringLike(self, unicode::toLower(self->text));
                })
        .method("uppercaseString",
                [](StringObject* self, SEL) -> Ref<> {
                    return newStringLike(self, unicode::toUpper(self->text));
                })
        .method("stringByAppendingString:",
                [](StringObject* self, SEL sel, StringObject* other) -> Ref<> {
                    // Raises on nil rather than returning the receiver's text unchanged.
                    return newStringLike(self, self->text + requireText(self, sel, other));
                })
        .method("stringByAppendingFormat:",
                [](StringObject* self, SEL sel, StringObject* format) -> Ref<> {
                    // The format is processed with an empty argument list and appended to the
                    // text.
                    return newStringLike(self, self->text + formatText(requireText(self, sel, format), {}));
                })
        .method("stringByReplacingOccurrencesOfString:withString:",
                [](StringObject* self, SEL sel, StringObject* target, StringObject* replacement) -> Ref<> {
                    const std::u16string& t = requireText(self, sel, target);
                    const std::u16string& r = requireText(self, sel, replacement);
                    // A nil target or replacement raises; replaceAll produces the new text.
                    return newStringLike(self, replaceAll(self->text, t, r));
                })
        .method("componentsSeparatedByString:",
                [](StringObject* self, SEL sel, StringObject* separator) -> Ref<> {
                    std::vector<Ref<>> parts;
                    // Each piece becomes its own NSString in the returned array.
                    for (std::u16string& piece : splitText(self->text, requireText(self, sel, separator)))
                        parts.push_back(makeString(std::move(piece)));
                    return makeArray(std::move(parts));
                })
        .method("stringByAddingPercentEscapesUsingEncoding:",
                [](StringObject* self, SEL, NSStringEncoding encoding) -> Ref<> {
                    // nil when the text cannot be encoded in the chosen encoding.
                    auto text = addPercentEscapes(self->text, encoding);
                    return text ? newStringLike(self, std::move(*text)) : nullptr;
                })
        .method("stringByReplacingPercentEscapesUsingEncoding:",
                [](StringObject* self, SEL, NSStringEncoding encoding) -> Ref<> {
                    // nil when an escape is malformed or the bytes don't decode.
                    auto text = replacePercentEscapes(self->text, encoding);
                    return text ? newStringLike(self, std::move(*text)) : nullptr;
                })
        // ---- paths
        .method("stringByAppendingPathComponent:",
                [](StringObject* self, SEL sel, StringObject* component) -> Ref<> {
                    return newStringLike(
                        self, path::appendingComponent(self->text, requireText(self, sel, component)));
                })
        .method("stringByAppendingPathExtension:",
                [](StringObject* self, SEL sel, StringObject* ext) -> Ref<> {
                    // appendingExtension may give no result, which makes this method return nil.
                    auto text = path::appendingExtension(self->text, requireText(self, sel, ext));
                    return text ? newStringLike(self, std::move(*text)) : nullptr;
                })
        .method("pathExtension",
                [](StringObject* self, SEL) { return newStringLike(self, path::extension(self->text)); })
        .method("lastPathComponent",
                [](StringObject* self, SEL) { return newStringLike(self, path::lastComponent(self->text)); })
        .method("stringByDeletingLastPathComponent",
                [](StringObject* self, SEL) {
                    return newStringLike(self, path::deletingLastComponent(self->text));
                })
        .method(
            "stringByDeletingPathExtension",
            [](StringObject* self, SEL) { return newStringLike(self, path::deletingExtension(self->text)); })
        .method("stringByExpandingTildeInPath",
                [](StringObject* self, SEL) {
                    // The home directory path arrives as UTF-8 bytes and is decoded leniently
                    // before the tilde is replaced.
                    return newStringLike(self, path::expandingTilde(self->text, unicode::decodeUtf8Lenient(
                                                                                    homeDirectoryPath())));
                })
        .method("stringByStandardizingPath",
                [](StringObject* self, SEL) {
                    // The tilde is expanded first, then the slashes are standardised.
                    return newStringLike(self,
                                         path::standardSlashes(path::expandingTilde(
                                             self->text, unicode::decodeUtf8Lenient(homeDirectoryPath()))));
                })
        .method("pathComponents",
                [](StringObject* self, SEL) -> Ref<> {
                    std::vector<Ref<>> parts;
                    // Each path component becomes a separate NSString in the array.
                    for (std::u16string& piece : path::components(self->text))
                        parts.push_back(makeString(std::move(piece)));
                    return makeArray(std::move(parts));
                })
        .method("isAbsolutePath",
                [](StringObject* self, SEL) -> BOOL { return path::isAbsolute(self->text); })
        // ---- values
        .method("boolValue", [](StringObject* self, SEL) -> BOOL { return numeric::truthValue(self->text); })
        .method("intValue", [](StringObject* self, SEL) -> int { return numeric::intValue(self->text); })
        .method("integerValue",
                [](StringObject* self, SEL) -> NSInteger {
                    // NSInteger is 32 bits on 32-bit processors: the value saturates there.
                    if (!self->isa->runtime->is64())
                        return numeric::intValue(self->text);
                    // On 64-bit runtimes the full 64-bit parse is returned.
                    return static_cast<NSInteger>(numeric::integerValue(self->text));
                })
        .method("longLongValue",
                [](StringObject* self, SEL) -> long long { return numeric::integerValue(self->text); })
        .method("floatValue",
                [](StringObject* self, SEL) -> double {
                    // Rounds through float so the result keeps float precision; "0.1" gives about
                    // 0.100000001490116.
                    return static_cast<double>(static_cast<float>(numeric::realValue(self->text)));
                })
        .method("doubleValue",
                [](StringObject* self, SEL) -> double { return numeric::realValue(self->text); })
        // ---- bytes and files
        .method("dataUsingEncoding:",
                [](StringObject* self, SEL, NSStringEncoding encoding) -> Ref<> {
                    // Strict encoding: nil if any character cannot be encoded.
                    auto bytes = encodeText(self->text, encoding, false);
                    return bytes ? Ref<>(makeData(*bytes)) : nullptr;
                })
        .method("dataUsingEncoding:allowLossyConversion:",
                [](StringObject* self, SEL, NSStringEncoding encoding, BOOL lossy) -> Ref<> {
                    // The lossy flag is passed on to encodeText.
                    auto bytes = encodeText(self->text, encoding, lossy);
                    return bytes ? Ref<>(makeData(*bytes)) : nullptr;
                })
        .method("canBeConvertedToEncoding:",
                [](StringObject* self, SEL, NSStringEncoding encoding) -> BOOL {
                    // Runs the full encoding and discards the bytes, keeping only whether it
                    // worked.
                    return encodeText(self->text, encoding, false).has_value();
                })
        .method("lengthOfBytesUsingEncoding:",
                [](StringObject* self, SEL, NSStringEncoding encoding) -> NSUInteger {
                    auto bytes = encodeText(self->text, encoding, false);
                    // Returns 0 both for empty text and for text that cannot be encoded.
                    return bytes ? bytes->size() : 0;
                })
        .method("writeToFile:atomically:encoding:error:",
                [](StringObject* self, SEL sel, StringObject* path, BOOL atomically,
                   NSStringEncoding encoding, Ref<>* error) -> BOOL {
                    // A nil path raises before encoding is attempted.
                    std::string devicePath = unicode::encodeUtf8(requireText(self, sel, path));
                    auto bytes = encodeText(self->text, encoding, false);
                    if (!bytes) {
                        // An encoding failure is reported before any file is touched.
                        storeError(error, makeError(NSCocoaErrorDomain,
                                                    NSFileWriteInapplicableStringEncodingError, nullptr));
                        return NO;
                    }
                    // writeWhole returns 0 on success. Any other code is turned into a file error
                    // naming the path.
                    if (int err = files::writeWhole(devicePath, *bytes, atomically)) {
                        storeError(error, fileError(FileOperation::Write, devicePath, err));
                        return NO;
                    }
                    return YES;
                })
        .method("writeToFile:atomically:",
                [](StringObject* self, SEL sel, StringObject* path, BOOL atomically) -> BOOL {
                    std::string devicePath = unicode::encodeUtf8(requireText(self, sel, path));
                    // Always writes UTF-8 and reports only YES or NO, with no error object.
                    return files::writeWhole(devicePath, unicode::encodeUtf8(self->text), atomically) == 0;
                })
        .build();
}

} // namespace ns
