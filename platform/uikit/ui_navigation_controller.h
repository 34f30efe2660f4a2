#pragma once
// UINavigationController: a stack of view controllers under a navigation bar. Its view holds
// the top controller's view (the whole screen) with the bar over it; pushes and pops change the
// stack, the bar's items and what is on screen (appearance.h), animated or not.
#include "uikit/ui_view_controller.h"

namespace uikit {

struct UINavigationControllerObject : UIViewControllerObject {
    objc::Ref<> navigationBar;
    objc::Ref<> toolbar;
    bool navigationBarHidden = false;
    bool toolbarHidden = true;
    objc::Weak<> delegate; // not owned

    std::vector<UIViewControllerObject*> visibleChildren() override;
};

inline UINavigationControllerObject* asNavigationController(objc::id obj) {
    return objc::native_cast<UINavigationControllerObject>(obj);
}

void installNavigationControllerClass(objc::Runtime& rt);

} // namespace uikit
