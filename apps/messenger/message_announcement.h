#pragma once
// How a message reaches the user while the copy is not in front (not running, or running
// behind another app): SpringBoard adds one to the copy's icon badge and shows a bulletin,
// whose section is the copy's bundle identifier and whose publisherBulletinID
// ("<bundle id>-<message id>") is unique to the message.
#include "chat_store.h"

#include "springboard_client.h"

#include <string>

namespace sim {
class Device;
}

namespace messenger {

springboard::Bulletin messageBulletin(const std::string& bundleId, const PendingMessage& message);
void announceMessage(sim::Device& device, const std::string& bundleId, const PendingMessage& message);

// What a chat shows for a voice message.
inline constexpr const char* kVoiceMessageText = "Voice message";

} // namespace messenger
