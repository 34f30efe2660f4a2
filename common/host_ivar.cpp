/*
 * Reads an instance variable by name, answering nil unless the class chain declares it with the
 * exact encoding "@".
 */
#include "common/host_ivar.h"

#include <cstring>

namespace brimolt {

Ref<> hostIvar(id object, const char* name) {
    if (!object)
        return nullptr;
    Ivar ivar = class_getInstanceVariable(object_getClass(object), name);
    const char* type = ivar ? ivar_getTypeEncoding(ivar) : nullptr;
    if (!type || std::strcmp(type, "@") != 0)
        return nullptr;
    return MSHookIvar<id>(object, name);
}

} // namespace brimolt
