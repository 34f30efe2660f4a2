/*
 * Keeps a list of chats, each with its messages, in memory and moves it to and from a
 * property-list array on disk, and runs a second, separate property-list queue of pending
 * messages. load replaces the list from the file, or seeds three read chats when there is no
 * usable file. The mutators change the list in place, and nothing reaches disk until save is
 * called. The vector's order is the display order, and addIncoming puts the chat it touches first.
 * Pointers from find and visibleChats point into the vector, so addIncoming and removeChat
 * invalidate them.
 */
#include "chat_store.h"

#include "plist_file.h"

#include <algorithm>

namespace messenger {

namespace {

// A missing key or a value of another type yields an empty string, so callers cannot tell an
// absent id from an empty one.
std::string stringOf(const plist::Dictionary& d, std::string_view key) {
    const plist::Value* v = d.find(key);
    return v && v->string() ? *v->string() : std::string();
}
// Absent or non-boolean values read as false.
bool boolOf(const plist::Dictionary& d, std::string_view key) {
    const plist::Value* v = d.find(key);
    return v && v->boolean() && *v->boolean();
}

plist::Value toValue(const StoredMessage& m) {
    return plist::Dictionary{{"id", m.id},       {"text", m.text},
                             {"voice", m.voice}, {"incoming", m.incoming},
                             {"read", m.read},   {"played", m.played}};
}
// Every field falls back to empty or false when its key is missing; incoming then becomes false
// even though a fresh StoredMessage defaults it to true, so a stored entry without that key loads
// as an outgoing message.
StoredMessage messageFrom(const plist::Dictionary& d) {
    StoredMessage m;
    m.id = stringOf(d, "id");
    m.text = stringOf(d, "text");
    m.voice = boolOf(d, "voice");
    m.incoming = boolOf(d, "incoming");
    m.read = boolOf(d, "read");
    m.played = boolOf(d, "played");
    return m;
}

// Seed chats for a store with no usable file: one message each, already read, so they add nothing
// to unreadTotal, while incoming keeps its default of true.
std::vector<StoredChat> earlierChats() {
    auto seen = [](std::string id, std::string text) {
        StoredMessage m;
        m.id = std::move(id);
        m.text = std::move(text);
        m.read = true;
        return m;
    };
    return {
        {"Alice", false, {seen("3EB0A11CE0000000000000001", "See you tomorrow!")}},
        {"Bob", false, {seen("3EB0B0B000000000000000001", "Thanks for the photos")}},
        {"Carol", false, {seen("3EB0CA201000000000000001", "Call me when you can")}},
    };
}

} // namespace

// Counts messages that are both incoming and unread; outgoing messages never count, whatever their
// read flag.
std::size_t StoredChat::unreadCount() const {
    return static_cast<std::size_t>(std::count_if(
        messages.begin(), messages.end(), [](const StoredMessage& m) { return m.incoming && !m.read; }));
}

ChatStore::ChatStore(std::filesystem::path hostFile) : file_(std::move(hostFile)) {}

void ChatStore::load() {
    chats_.clear();
    auto root = readPlistFile(file_);
    const plist::Array* list = root ? root->array() : nullptr;
    // A missing file or a root that is not an array seeds the earlier chats; an array, even an
    // empty one, is taken as it is.
    if (!list) {
        chats_ = earlierChats();
        return;
    }
    for (const plist::Value& v : *list) {
        const plist::Dictionary* d = v.dictionary();
        // Entries that are not dictionaries, messages that are not dictionaries and chats with an
        // empty partner are dropped silently, so the next save writes the file without them.
        if (!d)
            continue;
        StoredChat chat;
        chat.partner = stringOf(*d, "partner");
        chat.archived = boolOf(*d, "archived");
        if (const plist::Value* msgs = d->find("messages"); msgs && msgs->array())
            for (const plist::Value& m : *msgs->array())
                if (m.dictionary())
                    chat.messages.push_back(messageFrom(*m.dictionary()));
        if (!chat.partner.empty())
            chats_.push_back(std::move(chat));
    }
}

// Rewrites the whole file from memory in the current order and answers whatever writePlistFile
// answers.
bool ChatStore::save() const {
    plist::Array list;
    for (const StoredChat& chat : chats_) {
        plist::Array msgs;
        for (const StoredMessage& m : chat.messages)
            msgs.push_back(toValue(m));
        list.push_back(
            plist::Dictionary{{"partner", chat.partner}, {"archived", chat.archived}, {"messages", msgs}});
    }
    return writePlistFile(file_, plist::Value(std::move(list)));
}

std::vector<const StoredChat*> ChatStore::visibleChats() const {
    std::vector<const StoredChat*> out;
    for (const StoredChat& c : chats_)
        if (!c.archived)
            out.push_back(&c);
    return out;
}

// Matches the partner name exactly; when names repeat, the first and so newest chat wins.
StoredChat* ChatStore::find(std::string_view partner) {
    auto it =
        std::find_if(chats_.begin(), chats_.end(), [&](const StoredChat& c) { return c.partner == partner; });
    return it == chats_.end() ? nullptr : &*it;
}

// Takes the chat out and reinserts it at the front, so the order changes even for a duplicate:
// chats [A, B, C] receiving a repeated id for C become [C, A, B], C is unarchived, and the call
// answers false.
bool ChatStore::addIncoming(std::string_view partner, StoredMessage message) {
    auto it =
        std::find_if(chats_.begin(), chats_.end(), [&](const StoredChat& c) { return c.partner == partner; });
    StoredChat chat;
    if (it != chats_.end()) {
        chat = std::move(*it);
        chats_.erase(it);
    } else {
        chat.partner = std::string(partner);
    }
    bool known = std::any_of(chat.messages.begin(), chat.messages.end(),
                             [&](const StoredMessage& m) { return m.id == message.id; });
    // The caller's incoming flag is overridden, because this path only stores received messages.
    message.incoming = true;
    if (!known)
        chat.messages.push_back(std::move(message));
    chat.archived = false;
    chats_.insert(chats_.begin(), std::move(chat));
    return !known;
}

// Only incoming unread messages change, so a second call right after answers an empty list; an
// unknown partner also answers empty.
std::vector<std::string> ChatStore::markRead(std::string_view partner) {
    std::vector<std::string> ids;
    if (StoredChat* chat = find(partner))
        for (StoredMessage& m : chat->messages)
            if (m.incoming && !m.read) {
                m.read = true;
                ids.push_back(m.id);
            }
    return ids;
}

bool ChatStore::markPlayed(std::string_view partner, std::string_view messageId) {
    StoredChat* chat = find(partner);
    if (!chat)
        return false;
    // Stops at the first message with that id; if that message is text or already played, the call
    // answers false and changes nothing.
    for (StoredMessage& m : chat->messages)
        if (m.id == messageId && m.voice && !m.played) {
            m.played = true;
            return true;
        }
    return false;
}

void ChatStore::removeChat(std::string_view partner) {
    // Removes every chat with that partner, not only the first.
    std::erase_if(chats_, [&](const StoredChat& c) { return c.partner == partner; });
}

void ChatStore::clearAllMessages() {
    for (StoredChat& c : chats_)
        c.messages.clear();
}

void ChatStore::archiveAll() {
    for (StoredChat& c : chats_)
        c.archived = true;
}

std::size_t ChatStore::unreadTotal() const {
    std::size_t n = 0;
    for (const StoredChat& c : chats_)
        n += c.unreadCount();
    return n;
}

// The queue stores the partner under the key "from"; a missing or non-array file answers empty,
// and entries that are not dictionaries are skipped.
std::vector<PendingMessage> readPendingMessages(const std::filesystem::path& hostFile) {
    std::vector<PendingMessage> out;
    auto root = readPlistFile(hostFile);
    if (!root || !root->array())
        return out;
    for (const plist::Value& v : *root->array()) {
        const plist::Dictionary* d = v.dictionary();
        if (!d)
            continue;
        out.push_back({stringOf(*d, "id"), stringOf(*d, "from"), stringOf(*d, "text"), boolOf(*d, "voice")});
    }
    return out;
}

// Rebuilds the whole array from the entries readPendingMessages accepted plus the new message, so
// entries it could not read are lost from the file on every append.
bool appendPendingMessage(const std::filesystem::path& hostFile, const PendingMessage& message) {
    plist::Array list;
    for (const PendingMessage& m : readPendingMessages(hostFile))
        list.push_back(
            plist::Dictionary{{"id", m.id}, {"from", m.partner}, {"text", m.text}, {"voice", m.voice}});
    list.push_back(plist::Dictionary{
        {"id", message.id}, {"from", message.partner}, {"text", message.text}, {"voice", message.voice}});
    return writePlistFile(hostFile, plist::Value(std::move(list)));
}

std::vector<PendingMessage> takePendingMessages(const std::filesystem::path& hostFile) {
    std::vector<PendingMessage> out = readPendingMessages(hostFile);
    std::error_code ec;
    // The error_code overload keeps a missing file from throwing; if removal fails, the messages
    // stay queued and the next take returns them again.
    std::filesystem::remove(hostFile, ec);
    return out;
}

} // namespace messenger
