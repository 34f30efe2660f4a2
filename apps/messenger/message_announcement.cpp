/*
 * Builds a SpringBoard bulletin for a pending message and has SpringBoard bump the copy's icon
 * badge and deliver that bulletin.
 */
#include "message_announcement.h"

#include "device/device.h"

namespace messenger {

springboard::Bulletin messageBulletin(const std::string& bundleId, const PendingMessage& message) {
    // For bundle "b" and message "7" the bulletin ID is "b-7"; a voice message shows
    // kVoiceMessageText instead of its text.
    return {bundleId, bundleId + "-" + message.id, message.partner,
            message.voice ? kVoiceMessageText : message.text};
}

void announceMessage(sim::Device& device, const std::string& bundleId, const PendingMessage& message) {
    springboard::bumpIconBadge(device, bundleId);
    springboard::deliverBulletin(device, messageBulletin(bundleId, message));
}

} // namespace messenger
