/*
 * Helpers shared by Foundation's class implementations. Class lookup and misuse reports both throw
 * objc::Crash. The path helpers turn an NSString, or a file URL's path, into a UTF-8 device path.
 */
#include "foundation/foundation_support.h"

#include "foundation/string_object.h"
#include "foundation/unicode.h"

namespace ns::detail {

objc::Class classNamed(const char* name) {
    objc::Class c = objc::objc_getClass(name);
    if (!c)
        throw objc::Crash(std::string("class ") + name + " is not installed in the current runtime");
    return c;
}

void raise(objc::id receiver, objc::SEL sel, const std::string& what) {
    // A receiver whose isa is a metaclass is a class, so the message reads "+[Class sel]"; an
    // instance gives "-[Class sel]".
    bool isClass = receiver && receiver->isa && receiver->isa->isMeta;
    throw objc::Crash(std::string("*** ") + (isClass ? "+[" : "-[") + objc::object_getClassName(receiver) +
                      " " + objc::sel_getName(sel) + "]: " + what);
}

std::string devicePathArgument(objc::id receiver, objc::SEL sel, objc::id path) {
    const std::u16string* p = stringText(path);
    // A nil or non-string path raises; raise never returns.
    if (!p)
        raise(receiver, sel, "nil path");
    return unicode::encodeUtf8(*p);
}

std::optional<std::string> devicePathOfFileURL(objc::id url) {
    // Nil and non-file URLs return before path is ever sent.
    if (!url || !objc::send<objc::BOOL>(url, OBJC_SEL("isFileURL")))
        return std::nullopt;
    objc::Ref<> path = objc::send<objc::Ref<>>(url, OBJC_SEL("path"));
    const std::u16string* p = stringText(path);
    if (!p)
        return std::nullopt;
    return unicode::encodeUtf8(*p);
}

} // namespace ns::detail
