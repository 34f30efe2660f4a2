/*
 * Helpers for the UIKit classes. They look up classes by name and crash when a class is missing,
 * make instances through ordinary messages, and test classes by name. They also copy values and
 * read strings, passing nil through, and post notifications.
 */
#include "uikit/uikit_support.h"

#include "foundation/ns.h"

namespace uikit {

Class classNamed(const char* name) {
    Class c = objc::objc_getClass(name);
    if (!c)
        throw objc::Crash(std::string("class ") + name + " is not defined in this process");
    return c;
}

// alloc and init are sent as messages, so any override in the class runs. The result of init is
// returned, not the allocated object.
Ref<> allocInit(const char* className) {
    Ref<> obj = objc::send<Ref<>>(classNamed(className), OBJC_SEL("alloc"));
    return objc::send<Ref<>>(obj, OBJC_SEL("init"));
}

Ref<> allocInitWithFrame(const char* className, CGRect frame) {
    Ref<> obj = objc::send<Ref<>>(classNamed(className), OBJC_SEL("alloc"));
    return objc::send<Ref<>>(obj, OBJC_SEL("initWithFrame:"), frame);
}

// The class name is resolved in the object's own runtime. An object without isa, or a name unknown
// in that runtime, gives false.
bool isKindOf(id obj, const char* className) {
    if (!obj || !obj->isa)
        return false;
    Runtime* rt = obj->isa->runtime;
    Class c = rt ? rt->getClass(className) : nullptr;
    return c && objc::object_isKindOfClass(obj, c);
}

bool isSubclassOf(Class cls, const char* className) {
    // Walks the superclass chain from the class itself, comparing names without a runtime lookup.
    for (Class c = cls; c; c = c->superclass)
        if (c->name == className)
            return true;
    return false;
}

Ref<> copyOf(id obj) {
    return obj ? objc::send<Ref<>>(obj, OBJC_SEL("copy")) : nullptr;
}

std::string textOf(id string) {
    return string ? ns::toStd(string) : std::string();
}

std::u16string text16Of(id string) {
    return string ? ns::toU16(string) : std::u16string();
}

// The default centre is fetched on every call, and the name is wrapped as a string object.
void postNotification(const char* name, id object, id userInfo) {
    Ref<> center = objc::send<Ref<>>(classNamed("NSNotificationCenter"), OBJC_SEL("defaultCenter"));
    objc::send<void>(center, OBJC_SEL("postNotificationName:object:userInfo:"), ns::str(name), object,
                     userInfo);
}

} // namespace uikit
