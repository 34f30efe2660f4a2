#pragma once
// UINavigationBar: a stack of navigation items; it shows the top item's title (or title view),
// its left and right bar button items and, below the root, a back button titled after the item
// beneath. Its layoutSubviews (a runtime method, so hooks apply) builds those views anew at
// each layout pass; changes of the items or of the bar ask for one.
#include "uikit/ui_button.h"
#include "uikit/ui_view.h"

#include <vector>

namespace uikit {

struct UINavigationBarObject : UIViewObject {
    std::vector<objc::Ref<>> items; // UINavigationItems, bottom to top
    objc::Weak<> delegate;          // not owned; a navigation controller's bar has it as delegate
    objc::Weak<> navigationController;
    objc::NSInteger barStyle = 0;
    bool translucent = true;
    objc::Ref<> barTintColor;
    objc::Ref<> titleTextAttributes;
    objc::Ref<> backgroundImage;
    objc::Ref<> shadowImage;
    std::vector<objc::Ref<>> contentViews; // the views the bar made for its items at its last layout
};

// A button a bar shows for a bar button item (or the back button).
struct UIBarItemButtonObject : UIButtonObject {
    objc::Weak<> item; // the UIBarButtonItem; nil for a back button
    bool isBackButton = false;
};

inline UINavigationBarObject* asNavigationBar(objc::id obj) {
    return objc::native_cast<UINavigationBarObject>(obj);
}

// The bar's height and where it sits under the status bar.
inline constexpr double kNavigationBarHeight = 44;

void installNavigationBarClass(objc::Runtime& rt);

} // namespace uikit
