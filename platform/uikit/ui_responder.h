#pragma once
// UIResponder: the responder chain (nextResponder) and the first responder, which UIKit keeps
// per process.
#include "runtime/runtime.h"

namespace uikit {

struct UIResponderObject : objc::Object {};

// The current process's first responder; nil when none.
objc::Ref<> currentFirstResponder();

void installResponderClass(objc::Runtime& rt);

} // namespace uikit
