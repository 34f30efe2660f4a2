#pragma once
// WhatsAppAppDelegate, the application delegate. application:didFinishLaunchingWithOptions:
// makes the window, sends setupRootViewController (which sends setupTabBarController the
// first time, keeping the tab bar controller in _tabBarController, and makes it the window's
// root), then loadApplicationUI (setupRootViewController again, then the window is shown: the
// interface is loaded), then connects XMPPConnection. So the interface appears only once
// loadApplicationUI has run, and a run of it that skips setupRootViewController still shows
// the tab bar made at launch. The tabs are "Chats" (chatListViewController)
// and "Settings", each in a navigation controller with the messenger's
// _WANoBlurNavigationBar. wallpaperImagePath answers "<home>/Library/wallpaper.png". A URL
// handed over (its "whatsapp" scheme, or a document it opens) is logged as
// "WhatsApp opened <url> from <source app>".
#include "messenger_build.h"

#include "runtime/runtime.h"

namespace messenger {

void installAppDelegateClass(objc::Runtime& rt, const MessengerBuild& build);

} // namespace messenger
