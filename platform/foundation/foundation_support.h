#pragma once
// Internal helpers of the Foundation stand-in: making instances of its classes in the current
// runtime and raising the platform's exceptions (which end the calling simulated process).
#include "runtime/runtime.h"

#include <optional>
#include <string>

namespace ns::detail {

// A class of the current runtime; a crash when it does not exist.
objc::Class classNamed(const char* name);

// A new instance of `cls` with its native storage of type T (checked).
template <class T> objc::Ref<T> instantiate(objc::Class cls) {
    objc::Ref<objc::Object> obj = objc::class_createInstance(cls);
    T* typed = objc::native_cast<T>(obj.get());
    if (!typed)
        throw objc::Crash(std::string("class ") + objc::class_getName(cls) +
                          " has no native storage of its kind");
    return objc::Ref<T>(typed);
}
template <class T> objc::Ref<T> instantiate(const char* className) {
    return instantiate<T>(classNamed(className));
}

// The class an instance method should make new objects of when called on `self`: a class
// method's receiver, or the class itself.
inline objc::Class receiverClass(objc::id self) {
    objc::Class c = objc::object_getClass(self);
    return c && c->isMeta ? static_cast<objc::Class>(self) : c;
}

// Raises the platform's exception for a misuse: "*** -[Class selector]: what".
[[noreturn]] void raise(objc::id receiver, objc::SEL sel, const std::string& what);

// The device path a method's path argument names; the platform's exception for nil.
std::string devicePathArgument(objc::id receiver, objc::SEL sel, objc::id path);

// The device path of a file URL; nullopt for nil and for URLs of other schemes.
std::optional<std::string> devicePathOfFileURL(objc::id url);

} // namespace ns::detail
