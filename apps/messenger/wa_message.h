#pragma once
// The message objects the connection passes around: WAMessage (a chat message) and
// XMPPStanza (a message stanza of the wire protocol, what version 2.11.8 sends receipts for).
// Both are made with alloc/init and filled with setStanzaID: (and setText: etc.).
#include "chat_store.h"
#include "messenger_build.h"

#include "runtime/runtime.h"

#include <mutex>
#include <string>

namespace messenger {

struct MessageObject : objc::Object {
    mutable std::mutex mutex;
    std::string stanzaID;
    std::string text;
    std::string partnerName;
    bool voice = false;
};

void installMessageClasses(objc::Runtime& rt, const MessengerBuild& build);

// A WAMessage for a stored message of the chat with `partner`.
objc::Ref<> makeMessage(const StoredMessage& message, const std::string& partner);
// A stanza for a message's id.
objc::Ref<> makeStanza(const std::string& stanzaID);
// The stanza id of a WAMessage or XMPPStanza ("" for nil or an object without one).
std::string stanzaIDOf(objc::id messageOrStanza);

} // namespace messenger
