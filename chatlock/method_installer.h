#pragma once
// Installs the chat lock's methods on the messenger's classes through the object runtime alone.
//
// Replacing (class C, selector S, replacement R, slot): the slot first gets a super call, an
// implementation that asks the runtime at each call for the implementation that C's superclass
// (as it was when C was first met) has then, and calls it. R is then added to C; that succeeds
// when C only inherits S, and the super call stays in the slot. When C has its own method for
// S, R takes its place and the slot gets the implementation it had. A missing class or method
// leaves the entry without effect, silently.
//
// Adding never replaces: a class that has its own method of that selector keeps it.
#include "runtime/runtime.h"

#include <map>
#include <string>

namespace brimolt::chatlock {

class MethodInstaller {
  public:
    // R and A... are the C++ result and argument types of the method (after self and _cmd).
    template <class R, class... A, class F>
    void replace(const char* className, const char* selector, objc::IMP* slot, F&& replacement) {
        objc::Class cls = objc::objc_getClass(className);
        if (!cls)
            return;
        objc::Class superclass = superclassOf(cls);
        objc::SEL sel = objc::sel_registerName(selector);
        objc::Method method = objc::class_getInstanceMethod(cls, sel);
        if (!method)
            return;
        *slot = objc::imp_make([superclass](objc::id self, objc::SEL cmd, A... args) -> R {
            return objc::imp_call<R>(objc::class_getMethodImplementation(superclass, cmd), self, cmd,
                                     args...);
        });
        objc::IMP imp = objc::imp_make(std::forward<F>(replacement));
        if (!objc::class_addMethod(cls, sel, imp, objc::method_getTypeEncoding(method)))
            *slot = objc::method_setImplementation(method, imp);
    }

    // Adds a method; the result is not looked at.
    void add(const char* className, const char* selector, objc::IMP implementation, const std::string& types);

  private:
    objc::Class superclassOf(objc::Class cls);
    std::map<objc::Class, objc::Class> superclasses_;
};

} // namespace brimolt::chatlock
