#pragma once
// Where the messenger and its message server keep their data, as device paths. Per-copy app
// data lives below the copy's home; the server side (what the network would hold: messages
// waiting for a copy, the receipts that reached it) lives in one folder of the device.
#include <string>
#include <string_view>

namespace messenger {

// The chats and their messages.
inline std::string chatStoragePath(std::string_view home) {
    return std::string(home) + "/Library/ChatStorage.plist";
}
// The broadcast lists of the lists screen.
inline std::string broadcastListsPath(std::string_view home) {
    return std::string(home) + "/Library/BroadcastLists.plist";
}
// The chat wallpaper image (PNG); what the application delegate's wallpaperImagePath answers.
inline std::string wallpaperImagePath(std::string_view home) {
    return std::string(home) + "/Library/wallpaper.png";
}

inline constexpr std::string_view kMessageServerFolder = "/var/mobile/Library/MessageServer";
// Messages the server holds for a copy until its connection fetches them.
inline std::string pendingMessagesPath(std::string_view bundleId) {
    return std::string(kMessageServerFolder) + "/" + std::string(bundleId) + ".pending.plist";
}
// The last message serial the server handed out (decimal text).
inline std::string messageSerialPath() {
    return std::string(kMessageServerFolder) + "/serial";
}
// Every receipt that left the device, one line each: bundle id, kind, message id, selector.
inline std::string sentReceiptsLogPath() {
    return std::string(kMessageServerFolder) + "/SentReceipts.log";
}

} // namespace messenger
