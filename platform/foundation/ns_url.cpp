// NSURL: URLs, file URLs of device paths in particular.
#include "foundation/file_access.h"
#include "foundation/foundation_support.h"
#include "foundation/path_components.h"
#include "foundation/string_object.h"
#include "foundation/unicode.h"
#include "foundation/url_text.h"
#include "runtime/class_builder.h"

#include <filesystem>
#include <system_error>

namespace ns {

using namespace objc;

namespace {

// Native storage behind every NSURL instance; the whole URL is kept only as UTF-8 text, and each
// accessor below splits it again with url::split on every call.
struct URLObject : Object {
    std::string text; // the absolute string
};

// A null cls falls back to NSURL; class methods pass the receiver's class so that calls on a
// subclass produce instances of that subclass.
Ref<> makeURL(Class cls, std::string text) {
    Ref<URLObject> u = detail::instantiate<URLObject>(cls ? cls : detail::classNamed("NSURL"));
    u->text = std::move(text);
    return u;
}

// Lenient decoding lets bytes that are not valid UTF-8 still yield a string instead of failing.
Ref<> stringOf(std::string_view utf8) {
    return makeString(unicode::decodeUtf8Lenient(utf8));
}
// An absent part gives nil, while a part that is present but empty gives an empty string.
Ref<> optionalString(const std::optional<std::string>& s) {
    return s ? stringOf(*s) : nullptr;
}

// The error_code overload makes a missing or unreadable path report false instead of throwing; the
// device path is first mapped to a host path.
bool isDirectoryOnDevice(std::string_view devicePath) {
    std::error_code ec;
    return std::filesystem::is_directory(files::hostPath(devicePath), ec);
}

// "file://" + the escaped absolute path (a relative path counts from "/"), with a trailing
// "/" for a folder.
std::string fileURLText(std::string path, bool isDirectory) {
    if (path.empty() || path[0] != '/')
        path = "/" + path;
    std::string text = "file://" + url::percentEncodePath(path);
    if (isDirectory && text.back() != '/')
        text += '/';
    return text;
}

bool isFile(const URLObject* u) {
    std::string scheme = url::split(u->text).scheme;
    // The length check runs before decoding, and the comparison ignores case, so "FILE:" and
    // "file:" both count as file URLs.
    return scheme.size() == 4 && unicode::toLower(unicode::decodeUtf8Lenient(scheme)) == u"file";
}

// A nil or non-string argument raises an error that names the receiver and selector, so callers
// can use the returned UTF-8 without a null check.
std::string requireUtf8(id self, SEL sel, id str) {
    const std::u16string* t = stringText(str);
    if (!t)
        detail::raise(self, sel, "nil string parameter");
    return unicode::encodeUtf8(*t);
}

} // namespace

// Registers NSURL as a subclass of NSObject backed by URLObject, with all methods chained on one
// builder and registered by the final build().
void installURL(Runtime& rt) {
    ClassBuilder(rt, "NSURL", "NSObject")
        .native<URLObject>()
        .classMethod("fileURLWithPath:",
                     [](id self, SEL sel, id path) -> Ref<> {
                         // The trailing "/" depends on whether the path is a directory on the
                         // device at the time of the call.
                         std::string p = requireUtf8(self, sel, path);
                         return makeURL(detail::receiverClass(self), fileURLText(p, isDirectoryOnDevice(p)));
                     })
        .classMethod("fileURLWithPath:isDirectory:",
                     [](id self, SEL sel, id path, BOOL isDirectory) -> Ref<> {
                         // The caller's flag decides the trailing slash, and the disk is not
                         // checked.
                         return makeURL(detail::receiverClass(self),
                                        fileURLText(requireUtf8(self, sel, path), isDirectory));
                     })
        .classMethod("URLWithString:",
                     [](id self, SEL, id text) -> Ref<> {
                         // A nil argument, or text that url::isValid rejects, returns nil; the
                         // text is stored as given, with no escaping added.
                         const std::u16string* t = stringText(text);
                         if (!t)
                             return nullptr;
                         std::string s = unicode::encodeUtf8(*t);
                         return url::isValid(s) ? makeURL(detail::receiverClass(self), s) : nullptr;
                     })
        .method("initWithString:",
                [](URLObject* self, SEL, id text) -> Ref<> {
                    // On failure nil is returned and self->text is left untouched; it is assigned
                    // only once validation passes.
                    const std::u16string* t = stringText(text);
                    if (!t)
                        return nullptr;
                    std::string s = unicode::encodeUtf8(*t);
                    if (!url::isValid(s))
                        return nullptr;
                    self->text = s;
                    return Ref<>(self);
                })
        .method("initFileURLWithPath:",
                [](URLObject* self, SEL sel, id path) -> Ref<> {
                    std::string p = requireUtf8(self, sel, path);
                    self->text = fileURLText(p, isDirectoryOnDevice(p));
                    return Ref<>(self);
                })
        .method("absoluteString", [](URLObject* self, SEL) { return stringOf(self->text); })
        .method("description", [](URLObject* self, SEL) { return stringOf(self->text); })
        .method("absoluteURL", [](URLObject* self, SEL) { return Ref<>(self); })
        .method("scheme",
                [](URLObject* self, SEL) -> Ref<> {
                    // A URL with no scheme reports nil rather than an empty string.
                    std::string s = url::split(self->text).scheme;
                    return s.empty() ? nullptr : stringOf(s);
                })
        .method("host",
                [](URLObject* self, SEL) -> Ref<> {
                    auto a = url::split(self->text).authority;
                    if (!a || a->empty())
                        return nullptr;
                    std::string host = *a;
                    if (auto at = host.rfind('@'); at != std::string::npos)
                        host = host.substr(at + 1);
                    if (auto colon = host.rfind(':'); colon != std::string::npos)
                        host = host.substr(0, colon);
                    return stringOf(url::percentDecode(host));
                })
        .method(
            "path",
            [](URLObject* self, SEL) -> Ref<> { return stringOf(url::decodedPath(url::split(self->text))); })
        .method("query", [](URLObject* self, SEL) { return optionalString(url::split(self->text).query); })
        .method("fragment",
                [](URLObject* self, SEL) { return optionalString(url::split(self->text).fragment); })
        .method("resourceSpecifier",
                [](URLObject* self, SEL) -> Ref<> {
                    // The URL is rebuilt from its parts with only the scheme cleared, so the query
                    // and fragment are kept.
                    url::Parts p = url::split(self->text);
                    p.scheme.clear();
                    return stringOf(url::join(p));
                })
        .method("lastPathComponent",
                [](URLObject* self, SEL) -> Ref<> {
                    // Works on the percent-decoded path, so escaped characters come back in
                    // readable form.
                    return makeString(path::lastComponent(
                        unicode::decodeUtf8Lenient(url::decodedPath(url::split(self->text)))));
                })
        .method("pathExtension",
                [](URLObject* self, SEL) -> Ref<> {
                    return makeString(path::extension(
                        unicode::decodeUtf8Lenient(url::decodedPath(url::split(self->text)))));
                })
        .method("isFileURL", [](URLObject* self, SEL) -> BOOL { return isFile(self); })
        .method("URLByAppendingPathComponent:",
                [](URLObject* self, SEL sel, id component) -> Ref<> {
                    std::string c = requireUtf8(self, sel, component);
                    url::Parts p = url::split(self->text);
                    if (p.rawPath.empty() || p.rawPath.back() != '/')
                        p.rawPath += '/';
                    p.rawPath += url::percentEncodePath(c);
                    if (isFile(self) && isDirectoryOnDevice(url::decodedPath(p)) && p.rawPath.back() != '/')
                        p.rawPath += '/';
                    // object_getClass keeps the receiver's own class for the derived URL.
                    return makeURL(object_getClass(self), url::join(p));
                })
        .method("URLByAppendingPathExtension:",
                [](URLObject* self, SEL sel, id ext) -> Ref<> {
                    std::string e = requireUtf8(self, sel, ext);
                    url::Parts p = url::split(self->text);
                    // The trailing slash is lifted off so the extension goes on the name: "/dir/"
                    // plus "bak" gives "/dir.bak/". An empty path or "/" is left unchanged.
                    bool trailing = p.rawPath.size() > 1 && p.rawPath.back() == '/';
                    if (trailing)
                        p.rawPath.pop_back();
                    if (!p.rawPath.empty() && p.rawPath != "/")
                        p.rawPath += "." + url::percentEncodePath(e);
                    if (trailing)
                        p.rawPath += '/';
                    return makeURL(object_getClass(self), url::join(p));
                })
        .method("URLByDeletingLastPathComponent",
                [](URLObject* self, SEL) -> Ref<> {
                    url::Parts p = url::split(self->text);
                    std::string raw = p.rawPath;
                    // Trailing slashes are stripped but a lone "/" is kept, then the path is cut
                    // after its last '/'. So "/a/b/" gives "/a/", "/" stays "/", and a path with
                    // no slash becomes empty.
                    while (raw.size() > 1 && raw.back() == '/')
                        raw.pop_back();
                    auto slash = raw.rfind('/');
                    p.rawPath = slash == std::string::npos ? "" : raw.substr(0, slash + 1);
                    return makeURL(object_getClass(self), url::join(p));
                })
        .method("URLByDeletingPathExtension",
                [](URLObject* self, SEL) -> Ref<> {
                    url::Parts p = url::split(self->text);
                    // Works on the still-escaped raw path; a trailing slash seen beforehand is put
                    // back after the extension is removed.
                    std::u16string raw = unicode::decodeUtf8Lenient(p.rawPath);
                    bool trailing = raw.size() > 1 && raw.back() == u'/';
                    raw = path::deletingExtension(raw);
                    if (trailing)
                        raw += u'/';
                    p.rawPath = unicode::encodeUtf8(raw);
                    return makeURL(object_getClass(self), url::join(p));
                })
        .method("isEqual:",
                [](URLObject* self, SEL, id other) -> BOOL {
                    // Equality is exact text comparison, so URLs that differ only in case or
                    // escaping are unequal. A non-URL argument gives NO.
                    auto* o = native_cast<URLObject>(other);
                    return o && o->text == self->text;
                })
        .method("hash",
                [](URLObject* self, SEL) -> NSUInteger { return std::hash<std::string>{}(self->text); })
        .method("copyWithZone:", [](URLObject* self, SEL, id) { return Ref<>(self); })
        .build();
}

} // namespace ns
