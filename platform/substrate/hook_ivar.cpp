/*
 * Finds a named instance variable along the object's class chain and checks that its type string
 * is exactly the one expected on the object's processor, picking types64 or types32 by the
 * runtime's word size. A nil object, a missing variable or a different type raises a Crash with a
 * message.
 */
#include "substrate/hook_ivar.h"

#include <string>

namespace objc {

Ivar MSHookIvarLookUp(id self, const char* name, std::string_view types32, std::string_view types64) {
    if (!self)
        throw Crash(std::string("MSHookIvar: instance variable ") + name + " of nil");
    Ivar ivar = class_getInstanceVariable(object_getClass(self), name);
    if (!ivar)
        throw Crash(std::string("-[") + object_getClassName(self) + "]: no instance variable " + name);
    std::string_view expected = self->isa->runtime->is64() ? types64 : types32;
    if (*ivar->type != expected)
        throw Crash(std::string("-[") + object_getClassName(self) + "]: instance variable " + name +
                    " is \"" + *ivar->type + "\", not \"" + std::string(expected) + "\"");
    return ivar;
}

} // namespace objc
