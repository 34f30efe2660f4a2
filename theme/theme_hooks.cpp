/*
 * Lays the colours in ColorSettings over the messenger's views after its own layout code has run.
 * Each function first tests its enable flag. It then reaches its views, either directly or through
 * hostIvar by instance-variable name, and passes each colour through setIfPresent, which leaves a
 * missing view or colour alone. On iOS 7 and later, bars take barTintColor for their background
 * and tintColor for their items; earlier systems take only tintColor.
 */
#include "theme/theme_hooks.h"

#include "common/host_ivar.h"
#include "common/suite.h"

#include <cmath>

namespace brimolt::theme {

namespace {

// A null target or colour sends nothing, so the view keeps whatever colour it had.
void setIfPresent(id target, SEL setter, id color) {
    if (target && color)
        send<void>(target, setter, color);
}

} // namespace

bool isIOS7OrLater() {
    // Only the whole part is compared, so a fractional version just above 993 still counts as
    // earlier than iOS 7.
    return std::floor(static_cast<double>(NSFoundationVersionNumber)) > 993.0;
}

void colorChatBackground(id chatScreen, const ColorSettings& settings) {
    if (!settings.enableCHBGColors)
        return;
    setIfPresent(hostIvar(chatScreen, "_tableViewMessages"), OBJC_SEL("setBackgroundColor:"),
                 settings.bgColor);
}

void colorTabBar(id appDelegate, const ColorSettings& settings) {
    if (!settings.enableColors)
        return;
    Ref<> controller = hostIvar(appDelegate, "_tabBarController");
    // The tab bar is asked for only when the controller answers tabBar; otherwise nothing is
    // coloured.
    if (!objc_responds(controller, OBJC_SEL("tabBar")))
        return;
    Ref<> tabBar = send<Ref<>>(controller, OBJC_SEL("tabBar"));
    if (!tabBar)
        return;
    if (isIOS7OrLater()) {
        // The bar is made opaque on iOS 7 and later even when neither tab-bar colour is set.
        send<void>(tabBar, OBJC_SEL("setTranslucent:"), false);
        setIfPresent(tabBar, OBJC_SEL("setBarTintColor:"), settings.tabBar);
        setIfPresent(tabBar, OBJC_SEL("setTintColor:"), settings.tabBarItems);
    } else {
        // Before iOS 7 the bar colour goes to tintColor, and tabBarItems is not used.
        setIfPresent(tabBar, OBJC_SEL("setTintColor:"), settings.tabBar);
    }
}

void colorNoBlurBarBackground(id bar, const ColorSettings& settings) {
    if (!settings.enableColors)
        return;
    setIfPresent(hostIvar(bar, "_grayBackgroundView"), OBJC_SEL("setBackgroundColor:"),
                 settings.navigationBar);
}

void colorNavigationBar(id bar, const ColorSettings& settings) {
    if (!settings.enableColors)
        return;
    if (!isIOS7OrLater()) {
        setIfPresent(bar, OBJC_SEL("setTintColor:"), settings.navigationBar);
        return;
    }
    setIfPresent(bar, OBJC_SEL("setBarTintColor:"), settings.navigationBar);
    setIfPresent(bar, OBJC_SEL("setTintColor:"), settings.navigationBarItems);
    // Without an item colour the title attributes are left as they are, not reset.
    if (settings.navigationBarItems)
        send<void>(bar, OBJC_SEL("setTitleTextAttributes:"),
                   ns::dict({{UITextAttributeTextColor, settings.navigationBarItems}}));
}

void colorHeaderLabels(id header, const ColorSettings& settings) {
    if (!settings.enableColors)
        return;
    // Each label is looked up on its own, so a label missing from the header does not stop the
    // others.
    for (const char* label : {"_labelFirstLine", "_labelSecondLine", "_labelActivity"})
        setIfPresent(hostIvar(header, label), OBJC_SEL("setTextColor:"), settings.navigationBarItems);
}

} // namespace brimolt::theme
