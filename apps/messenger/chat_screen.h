#pragma once
// The chat screen:
//   ChatViewController  one chat (chatSession, a WAChatSession): its messages in the table
//                       _tableViewMessages over the chat wallpaper (the image file at the
//                       application delegate's wallpaperImagePath, reloaded on
//                       "WallpaperDidChangeNotification"), the chat bar (_chatBarManager) and
//                       a MultilineHeaderView as title view. When it has appeared, the chat's
//                       unread messages are read (read receipts in versions after 2.11.8);
//                       tapping a voice message plays it (a played receipt, likewise).
//   WAChatBarManager    the chat bar: a text field and "Send"; hideKeyboard ends editing.
#include "messenger_build.h"

#include "runtime/runtime.h"

namespace messenger {

void installChatScreenClasses(objc::Runtime& rt, const MessengerBuild& build);

} // namespace messenger
