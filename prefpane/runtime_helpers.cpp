#include "prefpane/runtime_helpers.h"

#include "foundation/ns.h"

#include <string>

namespace brimolt::prefpane {

using objc::Ref;
using objc::send;

objc::Class classInHierarchy(objc::id self, const char* className) {
    for (objc::Class c = objc::object_getClass(self); c; c = objc::class_getSuperclass(c))
        if (c->name == className)
            return c;
    throw objc::Crash(std::string(objc::object_getClassName(self)) + " is not a " + className);
}

Ref<> ivarNamed(objc::id object, const char* name) {
    if (!object)
        return nullptr;
    objc::Ivar ivar = objc::class_getInstanceVariable(objc::object_getClass(object), name);
    return ivar ? objc::object_getIvar(object, ivar) : nullptr;
}

void setIvarNamed(objc::id object, const char* name, objc::id value) {
    if (!object)
        return;
    if (objc::Ivar ivar = objc::class_getInstanceVariable(objc::object_getClass(object), name))
        objc::object_setIvar(object, ivar, value);
}

Ref<> mainBundleString(const char* key) {
    Ref<> bundle = send<Ref<>>(objc::objc_getClass("NSBundle"), OBJC_SEL("mainBundle"));
    return send<Ref<>>(bundle, OBJC_SEL("localizedStringForKey:value:table:"), ns::str(key), ns::str(""),
                       nullptr);
}

void openAddress(objc::id address) {
    Ref<> url = send<Ref<>>(objc::objc_getClass("NSURL"), OBJC_SEL("URLWithString:"), address);
    Ref<> app = send<Ref<>>(objc::objc_getClass("UIApplication"), OBJC_SEL("sharedApplication"));
    send<objc::BOOL>(app, OBJC_SEL("openURL:"), url.get());
}

} // namespace brimolt::prefpane
