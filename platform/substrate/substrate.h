#pragma once
// The hooking API of the jailbreak platform: replace a method of a class, keeping the
// implementation that was in effect; reach an instance variable by name (hook_ivar.h).
#include "runtime/runtime.h"
#include "substrate/hook_ivar.h"

#pragma GCC visibility push(default)

namespace objc {

// From now on `cls`'s method for `sel` runs `replacement`, and `*result` (when given)
// holds the implementation in effect before, so hooks stack. A method the class only
// inherits becomes the class's own; the result then calls the superclass's implementation
// as it is at each call. A missing class or method changes nothing and leaves `*result`
// untouched ("message not found" goes to the runtime's log).
void MSHookMessageEx(Class cls, SEL sel, IMP replacement, IMP* result);

} // namespace objc

#pragma GCC visibility pop
