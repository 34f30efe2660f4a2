#include "common/hook_group.h"

#include "substrate/substrate.h"

namespace brimolt {

void HookGroup::install() const {
    const std::string* lastName = nullptr;
    objc::Class cls = nullptr;
    for (const Entry& e : entries_) {
        if (!lastName || *lastName != e.className) { // entries on one class share a look-up
            cls = objc::objc_getClass(e.className.c_str());
            lastName = &e.className;
        }
        if (!cls)
            continue;
        objc::SEL sel = objc::sel_registerName(e.selector);
        if (e.slot)
            objc::MSHookMessageEx(cls, sel, e.implementation, e.slot);
        else
            objc::class_addMethod(cls, sel, e.implementation, e.types.c_str());
    }
}

} // namespace brimolt
