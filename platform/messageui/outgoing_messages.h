#pragma once
// What the device's Mail and Messages know for MessageUI: whether an account can send, and
// the messages composers sent. Both live in files of the device, so tests and the simulator
// can set accounts up and read what left the device.
//
// - Mail sends when a mail account is set up (/var/mobile/Library/Mail/Accounts.plist).
// - Messages sends text on every phone (SMS); a device without a phone line (a pad) sends only
//   when an iMessage address is signed in (/var/mobile/Library/SMS/Accounts.plist).
// - Attachments go by iMessage, or from a phone by MMS, which is on unless its switch
//   (MMSEnabled in the Messages settings, com.apple.MobileSMS) is off: a phone with MMS off
//   and no iMessage sends text but no attachments.
// Sent messages are appended to /var/mobile/Library/Mail/Sent.plist and
// /var/mobile/Library/SMS/Sent.plist, attachments with their bytes.
#include <optional>
#include <string>
#include <vector>

namespace sim {
class Device;
}

namespace messageui {

inline constexpr const char* kMailAccountsFile = "/var/mobile/Library/Mail/Accounts.plist";
inline constexpr const char* kSentMailFile = "/var/mobile/Library/Mail/Sent.plist";
inline constexpr const char* kMessagesAccountsFile = "/var/mobile/Library/SMS/Accounts.plist";
inline constexpr const char* kSentMessagesFile = "/var/mobile/Library/SMS/Sent.plist";
inline constexpr const char* kMessagesSettingsFile =
    "/var/mobile/Library/Preferences/com.apple.MobileSMS.plist";

struct Attachment {
    std::string fileName;
    std::string type; // MIME type (mail) or type identifier (messages)
    std::string bytes;
};

struct OutgoingMail {
    std::vector<std::string> to, cc, bcc;
    std::string subject;
    std::string body;
    bool isHTML = false;
    std::vector<Attachment> attachments;
};

struct OutgoingMessage {
    std::vector<std::string> recipients;
    std::string subject;
    std::string body;
    std::vector<Attachment> attachments;
};

void addMailAccount(const sim::Device& device, const std::string& address);
void addMessagesAccount(const sim::Device& device, const std::string& address);
bool hasMailAccount(const sim::Device& device);
void setMMSEnabled(const sim::Device& device, bool enabled);
bool canSendMessages(const sim::Device& device);
bool canSendMessageAttachments(const sim::Device& device);

void recordSentMail(const sim::Device& device, const OutgoingMail& mail);
void recordSentMessage(const sim::Device& device, const OutgoingMessage& message);
std::vector<OutgoingMail> sentMail(const sim::Device& device);
std::vector<OutgoingMessage> sentMessages(const sim::Device& device);

} // namespace messageui
