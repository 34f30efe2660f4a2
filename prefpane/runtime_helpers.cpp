/*
 * Helpers the runtime-built classes share: finding a named class in an object's class chain, which
 * superSend uses to reach the superclass of the method's own class; reading a main-bundle
 * localisation; and opening an address.
 */
#include "prefpane/runtime_helpers.h"

#include <string>

namespace brimolt::prefpane {

Class classInHierarchy(id self, const char* className) {
    for (Class c = object_getClass(self); c; c = class_getSuperclass(c))
        if (c->name == className)
            return c;
    // Reaching the root without a match throws, naming the receiver's class.
    throw objc::Crash(std::string(object_getClassName(self)) + " is not a " + className);
}

Ref<> mainBundleString(const char* key) {
    Ref<> bundle = send<Ref<>>(objc_getClass("NSBundle"), OBJC_SEL("mainBundle"));
    return send<Ref<>>(bundle, OBJC_SEL("localizedStringForKey:value:table:"), ns::str(key), ns::str(""),
                       nullptr);
}

void openAddress(id address) {
    Ref<> url = send<Ref<>>(objc_getClass("NSURL"), OBJC_SEL("URLWithString:"), address);
    Ref<> app = send<Ref<>>(objc_getClass("UIApplication"), OBJC_SEL("sharedApplication"));
    // Whether the address opened is ignored.
    send<BOOL>(app, OBJC_SEL("openURL:"), url.get());
}

} // namespace brimolt::prefpane
