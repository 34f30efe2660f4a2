#pragma once
// UITabBarItem, UITabBar and UITabBarController. The controller's view holds the selected
// tab's view (the whole screen) with the tab bar along the bottom; tapping a tab's button
// asks tabBarController:shouldSelectViewController:, selects it and tells
// tabBarController:didSelectViewController:.
#include "uikit/ui_bar_item.h"
#include "uikit/ui_button.h"
#include "uikit/ui_view_controller.h"

namespace uikit {

struct UITabBarItemObject : UIBarItemObject {
    objc::Ref<> badgeValue;
    objc::Ref<> selectedImage;
    objc::NSInteger systemItem = -1;
};

struct UITabBarObject : UIViewObject {
    std::vector<objc::Ref<>> items;
    objc::Weak<> selectedItem;
    objc::Weak<> delegate; // not owned
    objc::Ref<> selectedImageTintColor;
    objc::Ref<> barTintColor;
    objc::Ref<> backgroundImage;
    objc::Ref<> selectionIndicatorImage;
    bool translucent = true;
    std::vector<objc::Ref<>> buttons; // made at the last layout
};

struct UITabBarButtonObject : UIButtonObject {
    objc::Weak<> item;
};

struct UITabBarControllerObject : UIViewControllerObject {
    objc::Ref<> tabBar;
    objc::NSUInteger selectedIndex = 0;
    objc::Weak<> delegate; // not owned

    std::vector<UIViewControllerObject*> visibleChildren() override;
};

inline UITabBarObject* asTabBar(objc::id obj) {
    return objc::native_cast<UITabBarObject>(obj);
}
inline UITabBarControllerObject* asTabBarController(objc::id obj) {
    return objc::native_cast<UITabBarControllerObject>(obj);
}

inline constexpr double kTabBarHeight = 49;

void installTabBarClasses(objc::Runtime& rt);

} // namespace uikit
