#include "chatlock/method_installer.h"

namespace brimolt::chatlock {

objc::Class MethodInstaller::superclassOf(objc::Class cls) {
    auto [it, inserted] = superclasses_.try_emplace(cls, nullptr);
    if (inserted)
        it->second = objc::class_getSuperclass(cls);
    return it->second;
}

} // namespace brimolt::chatlock
