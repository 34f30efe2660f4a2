#pragma once
// Installs the chat lock's methods on the messenger's classes through the object runtime alone.
//
// Replacing (class C, selector S, replacement R): the replacement's slot, which the installer
// owns, first gets a super call, an implementation that asks the runtime at each call for the
// implementation that C's superclass (as it was when C was first met) has then, and calls it.
// R is then added to C; that succeeds when C only inherits S, and the super call stays in the
// slot. When C has its own method for S, R takes its place and the slot gets the
// implementation it had. R is handed only its own slot's implementation (`original`). A
// missing class or method leaves the entry without effect, silently.
//
// Adding never replaces: a class that has its own method of that selector keeps it. An added
// method carries the type string of its C++ signature on the running processor.
#include "common/hook_group.h"
#include "common/suite.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace brimolt::chatlock {

template <class Sig> struct SuperCall;
template <class R, class... A> struct SuperCall<R(A...)> {
    static IMP make(Class superclass) {
        return objc::imp_make([superclass](id self, SEL cmd, A... args) -> R {
            return objc::imp_call<R>(class_getMethodImplementation(superclass, cmd), self, cmd, args...);
        });
    }
};

class MethodInstaller {
  public:
    // `replacement(original, self, cmd, args...)`; Sig is the method's result and arguments
    // after the receiver and selector: `void(BOOL)`.
    template <class Sig, class F> void replace(const char* className, const char* selector, F replacement) {
        Class cls = objc_getClass(className);
        if (!cls)
            return;
        Class superclass = superclassOf(cls);
        SEL sel = sel_registerName(selector);
        Method method = class_getInstanceMethod(cls, sel);
        if (!method)
            return;
        IMP& slot = *slots_.emplace_back(std::make_unique<IMP>(SuperCall<Sig>::make(superclass)));
        IMP imp = ReplacementOf<Sig>::make(slot, std::move(replacement));
        if (!class_addMethod(cls, sel, imp, method_getTypeEncoding(method)))
            slot = method_setImplementation(method, imp);
    }

    // Adds `implementation(self, cmd, args...)`; the result is not looked at.
    template <class F> void add(const char* className, const char* selector, F implementation) {
        Class cls = objc_getClass(className);
        if (!cls)
            return;
        class_addMethod(cls, sel_registerName(selector), objc::imp_make(std::move(implementation)),
                        objc::imp_typesFor<F>(Runtime::require().is64()).c_str());
    }

  private:
    Class superclassOf(Class cls);
    std::map<Class, Class> superclasses_;
    // Each slot lives apart, so a replacement's hold on it never moves.
    std::vector<std::unique_ptr<IMP>> slots_;
};

} // namespace brimolt::chatlock
