/*
 * Plays the server's part for an installed copy: it queues an incoming message in the copy's
 * pending file. A running copy is then made to fetch the message, and for a copy that is not
 * running the device announces it. Message ids come from a device-wide serial kept in a small
 * file, so ids stay distinct across copies and runs. Receipts are read back from a device-wide log
 * and filtered per copy.
 */
#include "delivery.h"

#include "message_announcement.h"
#include "messenger_paths.h"

#include "device/device.h"
#include "runtime/runtime.h"

#include <cstdio>
#include <fstream>

namespace messenger {

namespace {

// The server's next message id: "3EB0", 8 hex digits of the copy, 12 of a device-wide serial.
std::string nextMessageId(sim::Device& device, std::string_view bundleId) {
    // The serial is read, incremented and written back before it is used; a missing file counts as
    // 0, so the first id carries serial 1, and serial 42 is printed in twelve hex digits as
    // 00000000002A.
    std::filesystem::path serialFile = device.hostPath(messageSerialPath());
    unsigned long long serial = 0;
    if (std::ifstream in(serialFile); in)
        in >> serial;
    ++serial;
    std::filesystem::create_directories(serialFile.parent_path());
    std::ofstream(serialFile, std::ios::trunc) << serial;

    // Folds each byte of the bundle id into a 32-bit hash with xor and multiply, so different
    // copies get different eight-digit middles.
    std::uint32_t hash = 2166136261u;
    for (char c : bundleId)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    char id[32];
    std::snprintf(id, sizeof id, "3EB0%08X%012llX", hash, serial);
    return id;
}

} // namespace

std::string deliverMessage(sim::Device& device, std::string_view bundleId, const IncomingMessage& message) {
    // Nothing is queued for a bundle id that is not installed.
    if (!device.findApp(bundleId))
        return {};
    PendingMessage pending{message.id.empty() ? nextMessageId(device, bundleId) : message.id, message.partner,
                           message.text, message.voice};
    appendPendingMessage(device.hostPath(pendingMessagesPath(bundleId)), pending);

    if (sim::Process* copy = device.findRunning(bundleId)) {
        // Runs inside the copy's process; if the connection class or either selector is absent,
        // the message stays in the queue for a later fetch.
        copy->run([] {
            objc::Class connection = objc::objc_getClass("XMPPConnection");
            if (!connection || !objc::class_respondsToSelector(connection->isa, OBJC_SEL("sharedConnection")))
                return;
            objc::Ref<> shared = objc::send<objc::Ref<>>(connection, OBJC_SEL("sharedConnection"));
            if (objc::objc_responds(shared, OBJC_SEL("receivePendingMessages")))
                objc::send<void>(shared, OBJC_SEL("receivePendingMessages"));
        });
    } else {
        announceMessage(device, std::string(bundleId), pending);
    }
    device.runUntilIdle(); // the copies and SpringBoard show what the message changed
    return pending.id;
}

std::string deliverMessage(sim::Device& device, std::string_view bundleId, std::string_view partner,
                           std::string_view text, bool voice) {
    // The id is left empty, so this form always gets a server-made id.
    return deliverMessage(device, bundleId,
                          IncomingMessage{std::string(partner), std::string(text), voice, {}});
}

std::vector<SentReceipt> sentReceipts(const sim::Device& device, std::string_view bundleId) {
    std::vector<SentReceipt> all = readSentReceipts(device.hostPath(sentReceiptsLogPath()));
    if (bundleId.empty())
        return all;
    std::vector<SentReceipt> mine;
    for (SentReceipt& r : all)
        if (r.bundleId == bundleId)
            mine.push_back(std::move(r));
    return mine;
}

} // namespace messenger
