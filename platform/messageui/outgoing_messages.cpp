/*
 * Keeps MessageUI's device state in property-list files on the simulated device: account lists,
 * the Messages settings, and the lists of sent mail and sent messages. readPlist and arrayIn read
 * a file's root dictionary; appendTo reads an array, adds one entry and writes the file back. The
 * record functions turn the outgoing structs into dictionaries for appendTo. The sent* readers
 * reverse this, skipping entries of the wrong type and leaving missing fields empty, so a partly
 * malformed file still yields what it can.
 */
#include "messageui/outgoing_messages.h"

#include "device/device.h"
#include "plist/reader.hpp"
#include "plist/writer.hpp"

#include <cstddef>
#include <span>

namespace messageui {

namespace {

// An empty read, as for a missing file, gives nothing instead of a parse of no bytes.
std::optional<plist::Value> readPlist(const sim::Device& device, const char* path) {
    std::string bytes = device.readFile(path);
    if (bytes.empty())
        return std::nullopt;
    return plist::parse(std::as_bytes(std::span(bytes.data(), bytes.size()))).value;
}

// The root's array under `key`; empty when the file is missing or unreadable.
plist::Array arrayIn(const sim::Device& device, const char* path, const char* key) {
    auto root = readPlist(device, path);
    const plist::Dictionary* d = root ? root->dictionary() : nullptr;
    const plist::Value* v = d ? d->find(key) : nullptr;
    return v && v->array() ? *v->array() : plist::Array{};
}

// Rewrites the whole file with a root that holds only `key`, so any other keys in that root are
// dropped. Entries are never deduplicated: adding the same address twice leaves two entries, and a
// missing file starts a new one-entry list.
void appendTo(const sim::Device& device, const char* path, const char* key, plist::Value entry) {
    plist::Array list = arrayIn(device, path, key);
    list.push_back(std::move(entry));
    plist::Dictionary root;
    root.set(key, plist::Value(std::move(list)));
    device.writeFile(path, plist::write(plist::Value(std::move(root))));
}

// Wraps each string as a plist string inside one array.
plist::Value strings(const std::vector<std::string>& list) {
    plist::Array out;
    for (const std::string& s : list)
        out.emplace_back(s);
    return plist::Value(std::move(out));
}

// Skips non-string items in the array; a missing or non-array key gives an empty list.
std::vector<std::string> stringsOf(const plist::Dictionary& d, const char* key) {
    std::vector<std::string> out;
    const plist::Value* v = d.find(key);
    if (v && v->array())
        for (const plist::Value& s : *v->array())
            if (s.string())
                out.push_back(*s.string());
    return out;
}

// A missing or non-string value reads as "".
std::string stringOf(const plist::Dictionary& d, const char* key) {
    const plist::Value* v = d.find(key);
    return v && v->string() ? *v->string() : std::string();
}

// Each attachment becomes a dictionary holding fileName, type and its bytes as plist data, the
// shape that attachmentsOf reads back.
plist::Value attachmentsValue(const std::vector<Attachment>& attachments) {
    plist::Array out;
    for (const Attachment& a : attachments) {
        plist::Dictionary d;
        d.set("fileName", a.fileName);
        d.set("type", a.type);
        d.set("data", plist::Value(plist::Data(a.bytes.begin(), a.bytes.end())));
        out.emplace_back(std::move(d));
    }
    return plist::Value(std::move(out));
}

// Skips entries that are not dictionaries; an entry without data keeps its name and type with
// empty bytes.
std::vector<Attachment> attachmentsOf(const plist::Dictionary& d) {
    std::vector<Attachment> out;
    const plist::Value* v = d.find("attachments");
    if (!v || !v->array())
        return out;
    for (const plist::Value& entry : *v->array()) {
        const plist::Dictionary* a = entry.dictionary();
        if (!a)
            continue;
        Attachment attachment{stringOf(*a, "fileName"), stringOf(*a, "type"), {}};
        if (const plist::Value* data = a->find("data"); data && data->data())
            attachment.bytes.assign(data->data()->begin(), data->data()->end());
        out.push_back(std::move(attachment));
    }
    return out;
}

} // namespace

void addMailAccount(const sim::Device& device, const std::string& address) {
    appendTo(device, kMailAccountsFile, "Accounts", plist::Value(address));
}

void addMessagesAccount(const sim::Device& device, const std::string& address) {
    appendTo(device, kMessagesAccountsFile, "Accounts", plist::Value(address));
}

bool hasMailAccount(const sim::Device& device) {
    // Any entry counts as an account, whatever its type.
    return !arrayIn(device, kMailAccountsFile, "Accounts").empty();
}

void setMMSEnabled(const sim::Device& device, bool enabled) {
    // Unlike appendTo, this keeps the existing settings dictionary and replaces only MMSEnabled,
    // so other Messages settings survive.
    auto root = readPlist(device, kMessagesSettingsFile);
    plist::Dictionary settings = root && root->dictionary() ? *root->dictionary() : plist::Dictionary{};
    settings.set("MMSEnabled", enabled);
    device.writeFile(kMessagesSettingsFile, plist::write(plist::Value(std::move(settings))));
}

namespace {

bool hasMessagesAccount(const sim::Device& device) {
    return !arrayIn(device, kMessagesAccountsFile, "Accounts").empty();
}

bool isPhone(const sim::Device& device) {
    return device.profile().idiom == sim::Idiom::Phone;
}

bool mmsEnabled(const sim::Device& device) {
    auto root = readPlist(device, kMessagesSettingsFile);
    const plist::Dictionary* d = root ? root->dictionary() : nullptr;
    const plist::Value* v = d ? d->find("MMSEnabled") : nullptr;
    // Only an explicit false turns MMS off: a missing file, a missing key or a non-boolean value
    // all count as on.
    return !v || !v->boolean() || *v->boolean();
}

} // namespace

bool canSendMessages(const sim::Device& device) {
    // A phone can always send text; a pad needs a messages account.
    return isPhone(device) || hasMessagesAccount(device);
}

bool canSendMessageAttachments(const sim::Device& device) {
    // A pad without an account gets false, and so does a phone with MMS off and no account; a
    // phone with MMS off but with an account gets true, since an account alone is enough.
    return hasMessagesAccount(device) || (isPhone(device) && mmsEnabled(device));
}

void recordSentMail(const sim::Device& device, const OutgoingMail& mail) {
    plist::Dictionary d;
    d.set("to", strings(mail.to));
    d.set("cc", strings(mail.cc));
    d.set("bcc", strings(mail.bcc));
    d.set("subject", mail.subject);
    d.set("body", mail.body);
    // isHTML is stored as a boolean; sentMail reads it back as false when it is absent or not a
    // boolean.
    d.set("isHTML", mail.isHTML);
    d.set("attachments", attachmentsValue(mail.attachments));
    // Appended at the end, so sentMail returns mails in the order they were sent.
    appendTo(device, kSentMailFile, "Sent", plist::Value(std::move(d)));
}

void recordSentMessage(const sim::Device& device, const OutgoingMessage& message) {
    plist::Dictionary d;
    d.set("recipients", strings(message.recipients));
    d.set("subject", message.subject);
    d.set("body", message.body);
    d.set("attachments", attachmentsValue(message.attachments));
    appendTo(device, kSentMessagesFile, "Sent", plist::Value(std::move(d)));
}

std::vector<OutgoingMail> sentMail(const sim::Device& device) {
    std::vector<OutgoingMail> out;
    for (const plist::Value& entry : arrayIn(device, kSentMailFile, "Sent")) {
        // Non-dictionary entries are skipped rather than read as empty mails.
        const plist::Dictionary* d = entry.dictionary();
        if (!d)
            continue;
        OutgoingMail mail;
        mail.to = stringsOf(*d, "to");
        mail.cc = stringsOf(*d, "cc");
        mail.bcc = stringsOf(*d, "bcc");
        mail.subject = stringOf(*d, "subject");
        mail.body = stringOf(*d, "body");
        if (const plist::Value* v = d->find("isHTML"); v && v->boolean())
            mail.isHTML = *v->boolean();
        mail.attachments = attachmentsOf(*d);
        out.push_back(std::move(mail));
    }
    return out;
}

std::vector<OutgoingMessage> sentMessages(const sim::Device& device) {
    std::vector<OutgoingMessage> out;
    // Entries come back in the order they were appended; a non-dictionary entry is skipped and
    // missing fields stay empty.
    for (const plist::Value& entry : arrayIn(device, kSentMessagesFile, "Sent")) {
        const plist::Dictionary* d = entry.dictionary();
        if (!d)
            continue;
        OutgoingMessage message;
        message.recipients = stringsOf(*d, "recipients");
        message.subject = stringOf(*d, "subject");
        message.body = stringOf(*d, "body");
        message.attachments = attachmentsOf(*d);
        out.push_back(std::move(message));
    }
    return out;
}

} // namespace messageui
