#include "common/host_ivar.h"

namespace brimolt {

objc::Ref<> hostIvar(objc::id object, const char* name) {
    if (!object)
        return nullptr;
    objc::Ivar ivar = objc::class_getInstanceVariable(objc::object_getClass(object), name);
    if (!ivar)
        return nullptr;
    const char* type = objc::ivar_getTypeEncoding(ivar);
    std::byte* base = objc::object_getIvarStorage(object);
    if (!base || !type || type[0] != '@')
        return nullptr;
    // A variable declared weak holds the runtime's weak reference at its offset, which the
    // runtime reads as what it names, or nil once that object has gone.
    if (ivar->ownership == objc::IvarOwnership::Weak)
        return objc::object_getIvar(object, ivar);
    std::byte* cell = base + objc::ivar_getOffset(ivar);
    return objc::Ref<>(*reinterpret_cast<objc::Object**>(cell));
}

} // namespace brimolt
