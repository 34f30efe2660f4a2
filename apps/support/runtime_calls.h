#pragma once
// Runtime calls the stand-in apps make again and again: sends that tolerate a member a build
// leaves out, instance variables by name, objects of classes named at run time.
#include "runtime/runtime.h"

#include <type_traits>
#include <utility>

namespace standin {

using objc::id;
using objc::Ref;

// [[ClassName alloc] init]; nil when the class is missing.
Ref<> newObject(const char* className);

// Sends when the receiver answers the selector; does nothing (answers zero/nil) otherwise.
template <class R = void, class... A> auto sendIfAnswers(id receiver, objc::SEL sel, A&&... args) {
    using CR = typename objc::CanonicalResult<R>::type;
    if (!objc::objc_responds(receiver, sel)) {
        if constexpr (std::is_void_v<CR>)
            return;
        else
            return CR{};
    }
    return objc::send<R>(receiver, sel, std::forward<A>(args)...);
}

// An object instance variable by name; nil when the object's class has no such variable.
Ref<> ivarNamed(id object, const char* name);
// Sets an object instance variable by name; does nothing when the class has none.
void setIvarNamed(id object, const char* name, id value);

} // namespace standin
