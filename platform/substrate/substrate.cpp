#include "substrate/substrate.h"

#include "runtime/runtime_internals.h"

namespace objc {

namespace {
void logNotFound(Runtime* rt, Class cls, SEL sel) {
    if (rt && rt->log)
        rt->log(std::string("MS:Error: message not found [") + (cls ? cls->name : std::string("nil")) + " " +
                sel_getName(sel) + "]");
}
} // namespace

void MSHookMessageEx(Class cls, SEL sel, IMP replacement, IMP* result) {
    if (!cls || !sel) {
        logNotFound(cls ? cls->runtime : Runtime::current(), cls, sel);
        return;
    }
    if (!replacement)
        return;
    Runtime& rt = *cls->runtime;
    {
        // Look-up and change under one hold of the runtime's lock, so that no other change
        // comes between. The log is written after it is released.
        std::lock_guard lock(rt.state().mutex);
        Method m = class_getInstanceMethod(cls, sel);
        if (m && m->owner == cls) {
            // The slot is filled before the swap so a replacement that runs at once finds it.
            IMP old = method_getImplementation(m);
            if (result)
                *result = old;
            method_setImplementation(m, replacement);
            m->replacedByHook = true;
            return;
        }
        if (m) {
            // Only inherited: the class gets a method of its own, and the slot asks the
            // superclass for its implementation at each call.
            if (result)
                *result = rt.superForwarder(cls->superclass);
            class_addMethod(cls, sel, replacement, method_getTypeEncoding(m));
            if (auto own = internals(cls)->methods.find(sel); own != internals(cls)->methods.end())
                own->second->replacedByHook = true;
            return;
        }
    }
    logNotFound(&rt, cls, sel);
}

} // namespace objc
