// NSError: a domain, a code and a user-info dictionary.
#include "foundation/dictionary_object.h"
#include "foundation/error_object.h"
#include "foundation/foundation_support.h"
#include "foundation/foundation_types.h"
#include "foundation/string_object.h"
#include "foundation/unicode.h"
#include "runtime/class_builder.h"

#include <cerrno>
#include <cstring>

namespace ns {

using namespace objc;

namespace {

// Decodes leniently, so malformed UTF-8 still yields a string object rather than failing.
Ref<> stringOf(std::string_view utf8) {
    return makeString(unicode::decodeUtf8Lenient(utf8));
}

// A string gives its own text directly. Anything else is described through description, and a
// description that is not a string gives "(null)".
std::u16string textOf(id obj) {
    if (const std::u16string* s = stringText(obj))
        return *s;
    Ref<> d = send<Ref<>>(obj, OBJC_SEL("description"));
    const std::u16string* s = stringText(d);
    return s ? *s : u"(null)";
}

// A user-info value under NSLocalizedDescriptionKey wins. Otherwise the text depends on the
// domain: POSIX errors append strerror of the code, Cocoa errors read like "(Cocoa error 4.)", and
// any other domain D with code 5 reads "(D error 5.)".
std::u16string localizedDescription(ErrorObject* e) {
    if (auto* info = native_cast<DictionaryObject>(e->userInfo.get())) {
        Ref<> key = stringOf(NSLocalizedDescriptionKey);
        if (Object* text = info->find(key))
            return textOf(text);
    }
    std::u16string prefix = u"The operation couldn\u2019t be completed. ";
    std::u16string domain = e->domain ? textOf(e->domain) : u"";
    // The domain is compared by its text, so any string object with that text matches.
    if (domain == u"NSPOSIXErrorDomain")
        return prefix + unicode::decodeUtf8Lenient(std::strerror(static_cast<int>(e->code)));
    std::u16string code = unicode::decodeUtf8Lenient(std::to_string(e->code));
    if (domain == u"NSCocoaErrorDomain")
        return prefix + u"(Cocoa error " + code + u".)";
    return prefix + u"(" + domain + u" error " + code + u".)";
}

// The user info on one line: {key=value, ...}; a nested error shows its domain, code and
// localized description.
std::u16string describeUserInfo(id userInfo) {
    // A userInfo that is not a dictionary, including nil, prints as (null).
    auto* info = native_cast<DictionaryObject>(userInfo);
    if (!info)
        return u"(null)";
    std::u16string out = u"{";
    bool first = true;
    for (const auto& e : std::vector<DictionaryObject::Entry>(info->entries())) {
        if (!first)
            out += u", ";
        first = false;
        out += textOf(e.key) + u"=";
        // A nested error is shown by its domain, code and localized description instead of its
        // full description, so its own user info is not printed.
        if (auto* nested = native_cast<ErrorObject>(e.value.get()))
            out += u"Error Domain=" + textOf(nested->domain) + u" Code=" +
                   unicode::decodeUtf8Lenient(std::to_string(nested->code)) + u" \"" +
                   localizedDescription(nested) + u"\"";
        else
            out += textOf(e.value);
    }
    return out + u"}";
}

// Stores copies of domain and userInfo, so later changes to the caller's mutable objects cannot
// alter the error. A nil userInfo stays nil.
Ref<> fill(ErrorObject* e, id domain, NSInteger code, id userInfo) {
    e->domain = send<Ref<>>(domain, OBJC_SEL("copy"));
    e->code = code;
    e->userInfo = userInfo ? send<Ref<>>(userInfo, OBJC_SEL("copy")) : nullptr;
    return Ref<>(e);
}

} // namespace

// Always creates an NSError; the domain is given as UTF-8 and wrapped as a string before fill
// copies it.
Ref<> makeError(std::string_view domain, NSInteger code, id userInfo) {
    Ref<ErrorObject> e = detail::instantiate<ErrorObject>("NSError");
    return fill(e, stringOf(domain), code, userInfo);
}

// Not-found, permission and fallback codes depend on whether the failure happened while reading or
// writing. ENOENT while reading gives NSFileReadNoSuchFileError, while writing
// NSFileNoSuchFileError; EEXIST gives NSFileWriteFileExistsError either way.
NSInteger fileErrorCode(FileOperation operation, int posixError) {
    switch (posixError) {
    case ENOENT:
    case ENOTDIR:
        return operation == FileOperation::Read ? NSFileReadNoSuchFileError : NSFileNoSuchFileError;
    case EACCES:
    case EPERM:
    case EROFS:
        return operation == FileOperation::Read ? NSFileReadNoPermissionError : NSFileWriteNoPermissionError;
    case EEXIST:
    case ENOTEMPTY:
        return NSFileWriteFileExistsError;
    case ENOSPC:
    case EDQUOT:
        return NSFileWriteOutOfSpaceError;
    default:
        return operation == FileOperation::Read ? NSFileReadUnknownError : NSFileWriteUnknownError;
    }
}

// The user info holds the path and an underlying NSPOSIXErrorDomain error carrying the raw errno.
// That nested error's localized description therefore comes from strerror.
Ref<> fileError(FileOperation operation, std::string_view path, int posixError) {
    Ref<DictionaryObject> info = detail::instantiate<DictionaryObject>("NSDictionary");
    info->set(stringOf(NSFilePathErrorKey), stringOf(path));
    info->set(stringOf(NSUnderlyingErrorKey), makeError(NSPOSIXErrorDomain, posixError, nullptr));
    return makeError(NSCocoaErrorDomain, fileErrorCode(operation, posixError), info);
}

void installError(Runtime& rt) {
    ClassBuilder(rt, "NSError", "NSObject")
        .native<ErrorObject>()
        .classMethod("errorWithDomain:code:userInfo:",
                     [](id self, SEL sel, id domain, NSInteger code, id userInfo) -> Ref<> {
                         // A nil domain raises, here and in the initializer, since fill would
                         // otherwise copy nil.
                         if (!domain)
                             detail::raise(self, sel, "domain cannot be nil");
                         return fill(detail::instantiate<ErrorObject>(detail::receiverClass(self)), domain,
                                     code, userInfo);
                     })
        .method("initWithDomain:code:userInfo:",
                [](ErrorObject* self, SEL sel, id domain, NSInteger code, id userInfo) -> Ref<> {
                    if (!domain)
                        detail::raise(self, sel, "domain cannot be nil");
                    return fill(self, domain, code, userInfo);
                })
        .method("domain", [](ErrorObject* self, SEL) { return self->domain; })
        .method("code", [](ErrorObject* self, SEL) -> NSInteger { return self->code; })
        .method("userInfo", [](ErrorObject* self, SEL) { return self->userInfo; })
        .method("localizedDescription",
                [](ErrorObject* self, SEL) -> Ref<> { return makeString(localizedDescription(self)); })
        .method("description",
                [](ErrorObject* self, SEL) -> Ref<> {
                    // The format is Error Domain=D Code=N "localized text" UserInfo={key=value,
                    // ...}, with (null) when there is no user-info dictionary.
                    std::u16string text = u"Error Domain=" + textOf(self->domain) + u" Code=" +
                                          unicode::decodeUtf8Lenient(std::to_string(self->code)) + u" \"" +
                                          localizedDescription(self) + u"\" UserInfo=" +
                                          describeUserInfo(self->userInfo);
                    return makeString(std::move(text));
                })
        .method("copyWithZone:", [](ErrorObject* self, SEL, id) { return Ref<>(self); })
        .build();
}

} // namespace ns
