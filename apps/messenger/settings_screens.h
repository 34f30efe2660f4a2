#pragma once
// The settings tab and the screens it leads to.
//
// The settings screen is SettingsViewController in version 2.11.8 and
// WASettingsViewController in later versions. Its rows send its action methods: aboutAction
// (pushes "About"), inviteAction (a "Tell a Friend" alert), viewProfileAction (pushes
// "Profile"), viewAccountAction (pushes "Account", which leads to "Privacy"),
// chatSettingsAction (pushes "Chat Settings", which leads to "Chat Wallpaper"),
// notificationsAction (pushes "Notifications"), systemStatusAction (a "System Status"
// alert), clearChatHistoryAction (asks, then empties every chat) and, in later versions,
// archiveOrUnarchiveAllChatsAction (asks, then archives every chat). updateConnectionStatus
// shows the connection's state ("Connected" or "Connecting...") in the status label:
// labelConnectionStatus (2.11.8), or the _statusLabel of the WAConnectionStatusView in the
// instance variable _connectionStatusView (later versions).
#include "messenger_build.h"

#include "runtime/runtime.h"

namespace messenger {

void installSettingsScreens(objc::Runtime& rt, const MessengerBuild& build);

// The settings screen's class name for the build's version.
const char* settingsScreenClassName(const MessengerBuild& build);

// Pushes a new screen of the named class from `screen`; nothing when the class is missing.
void pushNewScreen(objc::id screen, const char* className);

} // namespace messenger
