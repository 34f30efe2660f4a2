#include "common/hook_group.h"

#include "substrate/substrate.h"

namespace brimolt {

std::string archTypes(const char* types32, const char* types64) {
    return objc::Runtime::require().is64() ? types64 : types32;
}

HookGroup& HookGroup::replace(const char* className, const char* selector, objc::IMP replacement,
                              objc::IMP* slot) {
    entries_.push_back({className, selector, true, replacement, slot, {}});
    return *this;
}

HookGroup& HookGroup::add(const char* className, const char* selector, objc::IMP implementation,
                          std::string types) {
    entries_.push_back({className, selector, false, implementation, nullptr, std::move(types)});
    return *this;
}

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
        if (e.replaces)
            objc::MSHookMessageEx(cls, sel, e.implementation, e.slot);
        else
            objc::class_addMethod(cls, sel, e.implementation, e.types.c_str());
    }
}

} // namespace brimolt
