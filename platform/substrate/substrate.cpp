#include "substrate/substrate.h"

namespace objc {

void MSHookMessageEx(Class cls, SEL sel, IMP replacement, IMP* result) {
    if (!cls) {
        Runtime* current = Runtime::current();
        if (current && current->log)
            current->log(std::string("MS:Error: message not found [nil ") + sel_getName(sel) + "]");
        return;
    }
    if (!sel || !replacement)
        return;
    Runtime& rt = *cls->runtime;
    std::lock_guard lock(rt.mutex());
    Method m = class_getInstanceMethod(cls, sel);
    if (!m) {
        if (rt.log)
            rt.log(std::string("MS:Error: message not found [") + cls->name + " " + sel_getName(sel) + "]");
        return;
    }
    if (m->owner == cls) {
        // The slot is filled before the swap so a replacement that runs at once finds it.
        IMP old = method_getImplementation(m);
        if (result)
            *result = old;
        method_setImplementation(m, replacement);
        return;
    }
    if (result)
        *result = rt.superForwarder(cls->superclass);
    class_addMethod(cls, sel, replacement, method_getTypeEncoding(m));
}

} // namespace objc
