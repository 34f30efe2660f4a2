/*
 * Remembers each class's superclass from its first lookup, so later changes to that class's
 * superclass are not seen.
 */
#include "chatlock/method_installer.h"

#include "common/suite.h"

namespace brimolt::chatlock {

Class MethodInstaller::superclassOf(Class cls) {
    auto [it, inserted] = superclasses_.try_emplace(cls, nullptr);
    if (inserted)
        it->second = class_getSuperclass(cls);
    return it->second;
}

} // namespace brimolt::chatlock
