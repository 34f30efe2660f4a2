#pragma once
// UIWindow: a root view that shows a root view controller (and the controllers presented
// over it), becomes key and visible, and is laid out by the layout passes. A controller's view
// that an app adds to a window directly (the way apps did before rootViewController) gets its
// appearance callbacks the same way.
#include "uikit/ui_view.h"

#include <vector>

namespace uikit {

struct UIWindowObject : UIViewObject {
    objc::Ref<> rootViewController;
    double windowLevel = 0;
    // Controllers whose views the app added to this window itself, in that order.
    std::vector<objc::Weak<>> attachedControllers;
    // While UIKit itself moves controllers' views in and out (not the app).
    bool uikitManaging = false;
};

inline UIWindowObject* asWindow(objc::id obj) {
    return objc::native_cast<UIWindowObject>(obj);
}

// Called by UIView after the window gained or lost a direct subview.
void windowDidAddSubview(UIWindowObject* window, UIViewObject* view);
void windowDidRemoveSubview(UIWindowObject* window, UIViewObject* view);

// The visible windows of the current process, front to back (higher level first, then the
// one that became visible last).
std::vector<objc::Ref<>> windowsFrontToBack();

void installWindowClass(objc::Runtime& rt);

} // namespace uikit
