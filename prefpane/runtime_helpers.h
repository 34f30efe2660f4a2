#pragma once
// Small runtime helpers of the bundle's classes.
#include "runtime/runtime.h"

#include <utility>

namespace brimolt::prefpane {

// The named class among the receiver's class and its superclasses.
objc::Class classInHierarchy(objc::id self, const char* className);

// [super selector...] from a method of the named class.
template <class R = void, class... A>
auto superSend(const char* className, objc::id self, objc::SEL sel, A&&... args) {
    return objc::sendSuper<R>(classInHierarchy(self, className), self, sel, std::forward<A>(args)...);
}

// An object instance variable by name; nil when the class has none.
objc::Ref<> ivarNamed(objc::id object, const char* name);
void setIvarNamed(objc::id object, const char* name, objc::id value);

// [[NSBundle mainBundle] localizedStringForKey:key value:@"" table:nil]
objc::Ref<> mainBundleString(const char* key);

// [[UIApplication sharedApplication] openURL:[NSURL URLWithString:address]]
void openAddress(objc::id address);

} // namespace brimolt::prefpane
