/*
 * Defines XMPPConnection, a single shared instance held in the messenger state and backed by
 * ConnectionObject. connect marks it connected and pulls pending messages; receivePendingMessages
 * does the same, but only while connected. Received messages go into the chat store, and then
 * receipts are sent through selectors that differ by build. Each of those selectors ends in
 * record, which appends to the sent-receipt log and the device log. sendReadReceipts and
 * sendPlayedReceipt do nothing on the old build.
 */
#include "xmpp_connection.h"

#include "foundation/ns.h"
#include "message_announcement.h"
#include "messenger_paths.h"
#include "messenger_state.h"
#include "sent_receipts.h"
#include "standin_class.h"
#include "support/runtime_calls.h"
#include "wa_message.h"

#include "device/device.h"
#include "runtime/block.h"

#include <mutex>

namespace messenger {

using namespace objc;

namespace {

// process and bundleId are filled only by sharedConnection; record checks process before logging.
struct ConnectionObject : Object {
    std::mutex mutex;
    sim::Process* process = nullptr;
    std::string bundleId;
    bool connected = false;
};

void record(ConnectionObject* self, ReceiptKind kind, const std::vector<std::string>& ids,
            const char* selector) {
    // A connection not made through sharedConnection has no process, and its receipts go
    // unrecorded.
    if (!self->process)
        return;
    sim::Device& device = self->process->device();
    // Locked so that receipts sent from different calls do not interleave their log appends.
    std::lock_guard lock(self->mutex);
    // One log entry per id, so three ids append three receipts and write three log lines.
    for (const std::string& messageId : ids) {
        appendSentReceipt(device.hostPath(sentReceiptsLogPath()),
                          {self->bundleId, kind, messageId, selector});
        device.log(self->process,
                   "XMPP: sent " + std::string(receiptKindName(kind)) + " receipt for " + messageId);
    }
}

// Nil gives an empty list, and items without a stanza id are skipped.
std::vector<std::string> idsOf(id messagesOrStanzas) {
    std::vector<std::string> ids;
    if (!messagesOrStanzas)
        return ids;
    for (const Ref<>& m : ns::items(messagesOrStanzas))
        if (std::string sid = stanzaIDOf(m); !sid.empty())
            ids.push_back(sid);
    return ids;
}

// Fetches what the server holds for the copy, stores it and sends the delivery receipts.
// `live` tells messages arriving while connected from those fetched when connecting.
void receiveMessages(ConnectionObject* self, bool live) {
    sim::Device& device = self->process->device();
    std::vector<PendingMessage> pending =
        takePendingMessages(device.hostPath(pendingMessagesPath(self->bundleId)));
    // With nothing pending, nothing is stored or sent and no change is posted.
    if (pending.empty())
        return;

    ChatStore& store = chatStore();
    Ref<> messages = ns::mutableArray();
    for (const PendingMessage& p : pending) {
        StoredMessage m;
        m.id = p.id;
        m.text = p.text;
        m.voice = p.voice;
        store.addIncoming(p.partner, m);
        // makeMessage gives no object when WAMessage is not defined; the message is still stored
        // but left out of the receipt batch.
        if (Ref<> message = makeMessage(m, p.partner))
            ns::add(messages, message);
        device.log(self->process, "XMPP: received message " + p.id + " from " + p.partner);
    }
    // Saved once after all messages are added, before any receipt is sent.
    store.save();

    if (messengerState().build.isOldVersion()) {
        // The old build acks each message as a stanza and then sends delivery receipts for the
        // batch.
        for (const PendingMessage& p : pending)
            standin::sendIfAnswers(self, OBJC_SEL("sendDeliveryReceiptAck:"), makeStanza(p.id));
        standin::sendIfAnswers(self, OBJC_SEL("sendDeliveryReceiptsForChatMessages:"), messages);
    } else if (live) {
        sim::Process* process = self->process;
        Ref<> completion = block_make([process]() {
            process->device().log(process, "XMPP: delivery receipts acknowledged by the server");
        });
        standin::sendIfAnswers(self, OBJC_SEL("sendDeliveryReceiptsForChatMessages:completion:"), messages,
                               completion);
    } else {
        // Messages fetched on connecting use the variant without a completion.
        standin::sendIfAnswers(self, OBJC_SEL("sendDeliveryReceiptsForMessages:"), messages);
    }

    // Announced only when the application is not frontmost.
    if (!applicationIsFrontmost())
        for (const PendingMessage& p : pending)
            announceMessage(device, self->bundleId, p);
    postChatsChanged();
}

} // namespace

void installConnectionClass(Runtime& rt, const MessengerBuild& build) {
    StandInClass cls(rt, build.omit, "XMPPConnection", "NSObject");
    cls.native<ConnectionObject>()
        .classMethod("sharedConnection",
                     [](id, SEL) {
                         MessengerState& s = messengerState();
                         // Created lazily on the first call and kept in the messenger state, so
                         // later calls return the same object.
                         if (!s.connection) {
                             Ref<> c = standin::newObject("XMPPConnection");
                             // If native_cast fails, the connection is kept without a process.
                             if (auto* conn = native_cast<ConnectionObject>(c.get())) {
                                 conn->process = sim::currentProcess();
                                 conn->bundleId = conn->process->bundleIdentifier();
                             }
                             s.connection = c;
                         }
                         return s.connection;
                     })
        .method("connect",
                [](ConnectionObject* self, SEL) {
                    // A second connect does nothing, so pending messages are fetched once per
                    // connection.
                    if (self->connected)
                        return;
                    self->connected = true;
                    self->process->device().log(self->process, "XMPP: connected");
                    receiveMessages(self, false);
                })
        .method("isConnected", [](ConnectionObject* self, SEL) -> BOOL { return self->connected; })
        .method("receivePendingMessages", [](ConnectionObject* self, SEL) {
            // Ignored while disconnected.
            if (self->connected)
                receiveMessages(self, true);
        });

    // Each build gets exactly the receipt selectors that receiveMessages and the read and played
    // helpers send for it.
    if (build.isOldVersion()) {
        cls.method("sendDeliveryReceiptAck:",
                   [](ConnectionObject* self, SEL, id stanza) {
                       record(self, ReceiptKind::Ack, {stanzaIDOf(stanza)}, "sendDeliveryReceiptAck:");
                   })
            .method("sendDeliveryReceiptsForChatMessages:",
                    [](ConnectionObject* self, SEL, id messages) {
                        // Messages are turned into stanzas and forwarded, so delivery is recorded
                        // under the internal selector's name.
                        Ref<> stanzas = ns::mutableArray();
                        for (const std::string& sid : idsOf(messages))
                            if (Ref<> stanza = makeStanza(sid))
                                ns::add(stanzas, stanza);
                        standin::sendIfAnswers(self, OBJC_SEL("internalSendDeliveryReceiptsForStanzas:"),
                                               stanzas);
                    })
            .method("internalSendDeliveryReceiptsForStanzas:", [](ConnectionObject* self, SEL, id stanzas) {
                record(self, ReceiptKind::Delivery, idsOf(stanzas),
                       "internalSendDeliveryReceiptsForStanzas:");
            });
    } else {
        cls.method("sendDeliveryReceiptsForChatMessages:completion:",
                   [](ConnectionObject* self, SEL, id messages, id completion) {
                       record(self, ReceiptKind::Delivery, idsOf(messages),
                              "sendDeliveryReceiptsForChatMessages:completion:");
                       // The completion runs after the receipts are recorded, within the same
                       // call.
                       if (completion)
                           block_call<void>(completion);
                   })
            .method("sendDeliveryReceiptsForMessages:",
                    [](ConnectionObject* self, SEL, id messages) {
                        record(self, ReceiptKind::Delivery, idsOf(messages),
                               "sendDeliveryReceiptsForMessages:");
                    })
            .method("sendRReceiptsForChatMessages:",
                    [](ConnectionObject* self, SEL, id messages) {
                        record(self, ReceiptKind::Read, idsOf(messages), "sendRReceiptsForChatMessages:");
                    })
            .method("sendPlayedReceiptForMessage:", [](ConnectionObject* self, SEL, id message) {
                // A nil message records nothing.
                if (message)
                    record(self, ReceiptKind::Played, {stanzaIDOf(message)}, "sendPlayedReceiptForMessage:");
            });
    }
    cls.build();
}

Ref<> sharedConnection() {
    Class cls = objc_getClass("XMPPConnection");
    // Gives no object when XMPPConnection is not defined.
    return standin::sendIfAnswers<Ref<>>(cls, OBJC_SEL("sharedConnection"));
}

void sendReadReceipts(const std::string& partner, const std::vector<std::string>& messageIds) {
    // The old build sends no read receipts, and an empty id list sends nothing.
    if (messengerState().build.isOldVersion() || messageIds.empty())
        return;
    Ref<> messages = ns::mutableArray();
    for (const std::string& mid : messageIds) {
        StoredMessage m;
        // Only the id is set, since record uses nothing but the ids.
        m.id = mid;
        if (Ref<> message = makeMessage(m, partner))
            ns::add(messages, message);
    }
    standin::sendIfAnswers(sharedConnection(), OBJC_SEL("sendRReceiptsForChatMessages:"), messages);
}

void sendPlayedReceipt(const std::string& partner, const std::string& messageId) {
    if (messengerState().build.isOldVersion())
        return;
    StoredMessage m;
    m.id = messageId;
    // Marked as voice because played receipts apply to voice messages.
    m.voice = true;
    standin::sendIfAnswers(sharedConnection(), OBJC_SEL("sendPlayedReceiptForMessage:"),
                           makeMessage(m, partner));
}

} // namespace messenger
