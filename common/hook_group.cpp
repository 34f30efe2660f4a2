/*
 * Installs each entry in order: through MSHookMessageEx into its slot when it has one, otherwise
 * with class_addMethod.
 */
#include "common/hook_group.h"

#include "common/suite.h"

namespace brimolt {

void HookGroup::install() const {
    const std::string* lastName = nullptr;
    Class cls = nullptr;
    for (const Entry& e : entries_) {
        if (!lastName || *lastName != e.className) { // entries on one class share a look-up
            cls = objc_getClass(e.className.c_str());
            lastName = &e.className;
        }
        // A class that does not exist skips its entry and every entry right after it that names
        // the same class.
        if (!cls)
            continue;
        SEL sel = sel_registerName(e.selector);
        if (e.slot)
            MSHookMessageEx(cls, sel, e.implementation, e.slot);
        else
            class_addMethod(cls, sel, e.implementation, e.types.c_str());
    }
}

} // namespace brimolt
