#pragma once
// All of the messenger's classes, superclasses first, and its application start.
#include "messenger_build.h"

#include "runtime/runtime.h"

namespace messenger {

void installMessengerClasses(objc::Runtime& rt, const MessengerBuild& build);
int runMessengerApplication(int argc, char** argv);

} // namespace messenger
