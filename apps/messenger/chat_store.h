#pragma once
// The messenger's chats and messages, kept in one property-list file of the copy. A chat is
// known by its partner's display name; the newest chat comes first.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace messenger {

struct StoredMessage {
    std::string id;   // the message's stanza id, unique per message
    std::string text; // for a voice message, what the chat shows in place of the recording
    bool voice = false;
    bool incoming = true;
    bool read = false;   // the user has seen it (its chat was open)
    bool played = false; // a voice message the user has played
};

struct StoredChat {
    std::string partner;
    bool archived = false;
    std::vector<StoredMessage> messages;
    std::size_t unreadCount() const;
};

class ChatStore {
  public:
    explicit ChatStore(std::filesystem::path hostFile);

    // Reads the file; a copy without one starts with a few chats of earlier days.
    void load();
    bool save() const;

    const std::vector<StoredChat>& chats() const { return chats_; }
    // Chats not archived, newest first.
    std::vector<const StoredChat*> visibleChats() const;
    StoredChat* find(std::string_view partner);
    // Adds an incoming message to its chat (made when new, brought to the top, unarchived).
    // A message whose id the chat already holds is not added again: answers false then.
    bool addIncoming(std::string_view partner, StoredMessage message);
    // Marks the chat's unread messages read; answers the ids that changed.
    std::vector<std::string> markRead(std::string_view partner);
    // Marks a voice message played; false when there is no such unplayed voice message.
    bool markPlayed(std::string_view partner, std::string_view messageId);
    void removeChat(std::string_view partner);
    void clearAllMessages();
    void archiveAll();
    std::size_t unreadTotal() const;

  private:
    std::filesystem::path file_;
    std::vector<StoredChat> chats_;
};

// One message the server holds for a copy until its connection fetches it.
struct PendingMessage {
    std::string id;
    std::string partner;
    std::string text;
    bool voice = false;
};

// The server's queue for a copy (a property-list array in the copy's data).
std::vector<PendingMessage> readPendingMessages(const std::filesystem::path& hostFile);
bool appendPendingMessage(const std::filesystem::path& hostFile, const PendingMessage& message);
// Reads and empties the queue.
std::vector<PendingMessage> takePendingMessages(const std::filesystem::path& hostFile);

} // namespace messenger
