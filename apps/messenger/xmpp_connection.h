#pragma once
// XMPPConnection, the messenger's one connection per process. It fetches the messages the
// server holds for the copy and sends receipts for them through the receipt methods of the
// copy's version:
//   2.11.8   sendDeliveryReceiptAck: (each arriving stanza is acknowledged),
//            sendDeliveryReceiptsForChatMessages:, which sends through
//            internalSendDeliveryReceiptsForStanzas:; no read or played receipts.
//   later    sendDeliveryReceiptsForChatMessages:completion: (messages arriving while
//            connected; the completion, a block without arguments, runs once they are sent),
//            sendDeliveryReceiptsForMessages: (messages fetched when connecting),
//            sendRReceiptsForChatMessages: (read, when a chat is opened),
//            sendPlayedReceiptForMessage: (a voice message played).
// Each receipt that leaves the device is appended to the device's sent-receipts log and
// written to the syslog ("XMPP: sent <kind> receipt for <id>"). The receipt methods may be
// called on any thread; recording is serialised per connection.
#include "messenger_build.h"

#include "runtime/runtime.h"

#include <string>
#include <vector>

namespace messenger {

void installConnectionClass(objc::Runtime& rt, const MessengerBuild& build);

// [XMPPConnection sharedConnection] of the running process (nil when the build lacks it).
objc::Ref<> sharedConnection();

// Sends the read receipts of a chat's messages that were just read (later versions).
void sendReadReceipts(const std::string& partner, const std::vector<std::string>& messageIds);
// Sends the played receipt of a voice message (later versions).
void sendPlayedReceipt(const std::string& partner, const std::string& messageId);

} // namespace messenger
