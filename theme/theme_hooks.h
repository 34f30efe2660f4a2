#pragma once
// What the theme's replacements lay on the messenger's views once the messenger's own
// implementation has run. Each sets only the properties whose colour is present and leaves
// the others as they are; views reached through instance variables are looked up by name at
// each call, and a variable the messenger lacks leaves its view untouched.
#include "common/suite.h"
#include "theme/color_settings.h"

namespace brimolt::theme {

// Whether the running system is iOS 7 or later (the whole part of NSFoundationVersionNumber
// above 993), asked at each call.
bool isIOS7OrLater();

// ChatViewController viewWillAppear: the message list's background, while enableCHBGColors is on.
void colorChatBackground(id chatScreen, const ColorSettings& settings);
// WhatsAppAppDelegate setupTabBarController: the tab bar, while enableColors is on.
void colorTabBar(id appDelegate, const ColorSettings& settings);
// _WANoBlurNavigationBar layoutSubviews: the bar's gray background view, while enableColors is on.
void colorNoBlurBarBackground(id bar, const ColorSettings& settings);
// UINavigationBar layoutSubviews: every navigation bar of the process, while enableColors is on.
void colorNavigationBar(id bar, const ColorSettings& settings);
// MultilineHeaderView layoutSubviews: the header's three labels, while enableColors is on.
void colorHeaderLabels(id header, const ColorSettings& settings);

} // namespace brimolt::theme
