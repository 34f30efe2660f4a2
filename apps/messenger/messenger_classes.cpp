/*
 * Defines the messenger's classes in the runtime in a fixed order, then starts UIKit with the
 * application delegate named by class.
 */
#include "messenger_classes.h"

#include "app_delegate.h"
#include "appearance_classes.h"
#include "chat_list.h"
#include "chat_screen.h"
#include "lists_screen.h"
#include "privacy_screen.h"
#include "settings_screens.h"
#include "wa_message.h"
#include "wallpaper_screens.h"
#include "xmpp_connection.h"

#include "uikit/ui_application.h"

namespace messenger {

// The order follows the superclasses-first rule, with the application delegate last, and every
// installer receives the same build.
void installMessengerClasses(objc::Runtime& rt, const MessengerBuild& build) {
    installMessageClasses(rt, build);
    installConnectionClass(rt, build);
    installAppearanceClasses(rt, build);
    installChatListClasses(rt, build);
    installChatScreenClasses(rt, build);
    installListsScreen(rt, build);
    installPrivacyScreen(rt, build);
    installWallpaperScreens(rt, build);
    installSettingsScreens(rt, build);
    installAppDelegateClass(rt, build);
}

int runMessengerApplication(int argc, char** argv) {
    // The nil principal class name leaves UIApplicationMain's default in place; the delegate is
    // named by class, so WhatsAppAppDelegate must already be defined.
    return uikit::UIApplicationMain(argc, argv, nullptr, "WhatsAppAppDelegate");
}

} // namespace messenger
