#pragma once
// The messenger's process-wide values, one set per simulated process of a copy.
#include "chat_store.h"
#include "messenger_build.h"

#include "device/process.h"
#include "runtime/runtime.h"

#include <memory>

namespace messenger {

struct MessengerState {
    MessengerBuild build;
    std::unique_ptr<ChatStore> store;
    objc::Ref<> connection;
    // Between applicationDidEnterBackground: and applicationWillEnterForeground:.
    bool inBackground = false;
};

// The state of the process running on this thread.
MessengerState& messengerState();
// The copy's chats, loaded on first use.
ChatStore& chatStore();
// Whether the copy is the app in front: active, and not sent to the background.
bool applicationIsFrontmost();
// Tells the chat list and the open chat screens that the chats changed.
void postChatsChanged();

inline constexpr const char* kChatsDidChangeNotification = "WAChatStorageDidChangeNotification";
inline constexpr const char* kWallpaperDidChangeNotification = "WallpaperDidChangeNotification";

} // namespace messenger
