#pragma once
// UIScreen and UIDevice, answered from the profile of the device the process runs on.
#include "runtime/runtime.h"
#include "uikit/geometry.h"

namespace uikit {

// [[UIScreen mainScreen] bounds]: the whole screen in points, portrait.
CGRect screenBounds();

void installScreenClass(objc::Runtime& rt);
void installDeviceClass(objc::Runtime& rt);

} // namespace uikit
