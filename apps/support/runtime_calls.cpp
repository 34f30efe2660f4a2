/*
 * Runtime helpers that make objects of classes named by string and read or write instance
 * variables by name, answering nil or doing nothing when the class, object or variable is missing.
 */
#include "runtime_calls.h"

namespace standin {

using namespace objc;

Ref<> newObject(const char* className) {
    Class cls = objc_getClass(className);
    if (!cls)
        return nullptr;
    return send<Ref<>>(send<Ref<>>(cls, OBJC_SEL("alloc")), OBJC_SEL("init"));
}

Ref<> ivarNamed(id object, const char* name) {
    if (!object)
        return nullptr;
    Ivar iv = class_getInstanceVariable(object_getClass(object), name);
    return iv ? object_getIvar(object, iv) : nullptr;
}

void setIvarNamed(id object, const char* name, id value) {
    if (!object)
        return;
    if (Ivar iv = class_getInstanceVariable(object_getClass(object), name))
        object_setIvar(object, iv, value);
}

} // namespace standin
