#pragma once
// Shared helpers of UIKit's implementation files: names from the runtime, making instances,
// class tests by name.
#include "runtime/class_builder.h"
#include "uikit/constants.h"
#include "uikit/geometry.h"

#include <string>

namespace uikit {

using objc::BOOL;
using objc::Class;
using objc::ClassBuilder;
using objc::id;
using objc::NO;
using objc::Ref;
using objc::Runtime;
using objc::SEL;
using objc::Weak;
using objc::YES;

// A class of the current runtime; a crash when it is not defined.
Class classNamed(const char* name);

// [[cls alloc] init] and [[cls alloc] initWithFrame:] by class name, through the runtime.
Ref<> allocInit(const char* className);
Ref<> allocInitWithFrame(const char* className, CGRect frame);

// The class an instance should be made of when a class method runs on `self`.
inline Class receiverClass(id self) {
    Class c = objc::object_getClass(self);
    return c && c->isMeta ? static_cast<Class>(self) : c;
}

// A new instance of `cls` whose native storage is T (checked).
template <class T> Ref<T> instantiate(Class cls) {
    Ref<> obj = objc::class_createInstance(cls);
    T* typed = objc::native_cast<T>(obj.get());
    if (!typed)
        throw objc::Crash(std::string("class ") + objc::class_getName(cls) +
                          " has no UIKit storage of its kind");
    return Ref<T>(typed);
}

// isKindOfClass: by class name in the receiver's runtime; false for nil and unknown classes.
bool isKindOf(id obj, const char* className);

// Whether a class is, or inherits from, the named class.
bool isSubclassOf(Class cls, const char* className);

// A copy of a value object ([obj copy]); nil stays nil. Properties of the platform declared
// `copy` (texts, titles) keep such a copy.
Ref<> copyOf(id obj);

// The UTF-8 text of a string object ("" for nil).
std::string textOf(id string);
// The UTF-16 text of a string object (empty for nil).
std::u16string text16Of(id string);

// Posts a notification on the process's default notification centre.
void postNotification(const char* name, id object, id userInfo = nullptr);

} // namespace uikit
