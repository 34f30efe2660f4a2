#pragma once
#include "common/suite.h"

namespace brimolt {

// The object held in a host object's instance variable, as MSHookIvar reads it, where the
// host may lack it: nil when the object is nil, when its class and superclasses have no such
// variable, or when the variable does not hold an object. A variable declared weak answers the
// object it names while that object lives.
Ref<> hostIvar(id object, const char* name);

} // namespace brimolt
