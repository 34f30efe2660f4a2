#pragma once
// Small runtime helpers of the bundle's classes.
#include "common/suite.h"

#include <utility>

namespace brimolt::prefpane {

// The named class among the receiver's class and its superclasses.
Class classInHierarchy(id self, const char* className);

// [super selector...] from a method of the named class.
template <class R = void, class... A> auto superSend(const char* className, id self, SEL sel, A&&... args) {
    return sendSuper<R>(classInHierarchy(self, className), self, sel, std::forward<A>(args)...);
}

// [[NSBundle mainBundle] localizedStringForKey:key value:@"" table:nil]
Ref<> mainBundleString(const char* key);

// [[UIApplication sharedApplication] openURL:[NSURL URLWithString:address]]
void openAddress(id address);

} // namespace brimolt::prefpane
