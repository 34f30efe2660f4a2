#pragma once
// UISwitch: on or off; a tap flips it and sends value-changed.
#include "uikit/ui_control.h"

namespace uikit {

struct UISwitchObject : UIControlObject {
    bool on = false;
    objc::Ref<> onTintColor;
    objc::Ref<> thumbTintColor;
    objc::Ref<> onImage;
    objc::Ref<> offImage;
};

void installSwitchClass(objc::Runtime& rt);

} // namespace uikit
