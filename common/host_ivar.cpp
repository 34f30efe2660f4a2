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
    if (!base || !type || type[0] != '@' || ivar->ownership == objc::IvarOwnership::Weak)
        return nullptr;
    return objc::Ref<>(*reinterpret_cast<objc::Object**>(base + objc::ivar_getOffset(ivar)));
}

} // namespace brimolt
