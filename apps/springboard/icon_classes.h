#pragma once
// SpringBoard's home-screen icons:
//   SBIconViewMap     +homescreenMap (one per SpringBoard process), iconModel
//   SBIconModel       applicationIconForDisplayIdentifier: (an SBApplicationIcon for an
//                     installed app, the same one each time; nil for an identifier that no
//                     installed app has)
//   SBApplicationIcon displayIdentifier, badge (an NSString, nil without a badge),
//                     setBadge: (a string; "" or nil clears it), badgeValue (its number)
#include "runtime/runtime.h"

namespace springboard {

void installIconClasses(objc::Runtime& rt);

} // namespace springboard
