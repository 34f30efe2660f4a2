#pragma once
// WhatsAppAppDelegate, the application delegate. application:didFinishLaunchingWithOptions:
// sends loadApplicationUI (window, then setupRootViewController, which sends
// setupTabBarController and makes the tab bar controller, kept in _tabBarController, the
// window's root) and then connects XMPPConnection. The tabs are "Chats" (chatListViewController)
// and "Settings", each in a navigation controller with the messenger's
// _WANoBlurNavigationBar. wallpaperImagePath answers "<home>/Library/wallpaper.png".
#include "messenger_build.h"

#include "runtime/runtime.h"

namespace messenger {

void installAppDelegateClass(objc::Runtime& rt, const MessengerBuild& build);

} // namespace messenger
