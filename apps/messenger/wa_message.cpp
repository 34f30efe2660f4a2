/*
 * Registers XMPPStanza and WAMessage, both backed by a native MessageObject whose strings are read
 * and written under the object's mutex through fieldOf and setField. makeMessage and makeStanza
 * fill new objects directly. stanzaIDOf reads the id back through the stanzaID message, so it
 * works for either class.
 */
#include "wa_message.h"

#include "foundation/ns.h"
#include "standin_class.h"
#include "support/runtime_calls.h"

namespace messenger {

using namespace objc;

namespace {

// Returns a copy taken under the lock, so a caller never sees a string while setField is replacing
// it.
std::string fieldOf(MessageObject* self, std::string MessageObject::*field) {
    std::lock_guard lock(self->mutex);
    return self->*field;
}
void setField(MessageObject* self, std::string MessageObject::*field, id value) {
    // The conversion runs before the lock is taken, keeping the locked section to the move alone.
    std::string text = ns::toStd(value);
    std::lock_guard lock(self->mutex);
    self->*field = std::move(text);
}

} // namespace

void installMessageClasses(Runtime& rt, const MessengerBuild& build) {
    StandInClass(rt, build.omit, "XMPPStanza", "NSObject")
        .native<MessageObject>()
        .method("stanzaID",
                [](MessageObject* self, SEL) { return ns::str(fieldOf(self, &MessageObject::stanzaID)); })
        .method("setStanzaID:",
                [](MessageObject* self, SEL, id value) { setField(self, &MessageObject::stanzaID, value); })
        .build();

    StandInClass(rt, build.omit, "WAMessage", "NSObject")
        .native<MessageObject>()
        .method("stanzaID",
                [](MessageObject* self, SEL) { return ns::str(fieldOf(self, &MessageObject::stanzaID)); })
        .method("setStanzaID:",
                [](MessageObject* self, SEL, id value) { setField(self, &MessageObject::stanzaID, value); })
        .method("text", [](MessageObject* self, SEL) { return ns::str(fieldOf(self, &MessageObject::text)); })
        .method("setText:",
                [](MessageObject* self, SEL, id value) { setField(self, &MessageObject::text, value); })
        .method("partnerName",
                [](MessageObject* self, SEL) { return ns::str(fieldOf(self, &MessageObject::partnerName)); })
        .method("isVoiceMessage",
                [](MessageObject* self, SEL) -> BOOL {
                    std::lock_guard lock(self->mutex);
                    return self->voice;
                })
        .build();
}

Ref<> makeMessage(const StoredMessage& message, const std::string& partner) {
    Ref<> obj = standin::newObject("WAMessage");
    // native_cast yields nothing when WAMessage is not defined or the object is not a
    // MessageObject; the object is then returned unfilled.
    if (auto* m = native_cast<MessageObject>(obj.get())) {
        m->stanzaID = message.id;
        m->text = message.text;
        m->partnerName = partner;
        m->voice = message.voice;
    }
    return obj;
}

Ref<> makeStanza(const std::string& stanzaID) {
    Ref<> obj = standin::newObject("XMPPStanza");
    if (auto* m = native_cast<MessageObject>(obj.get()))
        m->stanzaID = stanzaID;
    return obj;
}

std::string stanzaIDOf(id messageOrStanza) {
    // Nil, or any object that does not answer stanzaID, gives an empty string.
    if (!objc_responds(messageOrStanza, OBJC_SEL("stanzaID")))
        return {};
    return ns::toStd(send<Ref<>>(messageOrStanza, OBJC_SEL("stanzaID")));
}

} // namespace messenger
