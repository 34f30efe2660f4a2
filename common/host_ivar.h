#pragma once
#include "runtime/runtime.h"

namespace brimolt {

// The object held in a host object's instance variable, found by name through the runtime
// at each use (never through a fixed layout): nil when the object is nil, when its class
// and superclasses have no such variable, or when the variable does not hold an object. A
// variable declared weak answers the object it names while that object lives.
objc::Ref<> hostIvar(objc::id object, const char* name);

} // namespace brimolt
