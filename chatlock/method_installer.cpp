#include "chatlock/method_installer.h"

namespace brimolt::chatlock {

void MethodInstaller::add(const char* className, const char* selector, objc::IMP implementation,
                          const std::string& types) {
    objc::Class cls = objc::objc_getClass(className);
    if (!cls)
        return;
    objc::class_addMethod(cls, objc::sel_registerName(selector), implementation, types.c_str());
}

objc::Class MethodInstaller::superclassOf(objc::Class cls) {
    auto [it, inserted] = superclasses_.try_emplace(cls, nullptr);
    if (inserted)
        it->second = objc::class_getSuperclass(cls);
    return it->second;
}

} // namespace brimolt::chatlock
