#pragma once
// The message server's side of a copy: handing it incoming messages, and reading what
// receipts left the device.
//
// deliverMessage queues the message for the copy. When the copy runs, its connection
// fetches it at once (and sends the delivery receipt; the copy raises the bulletin itself
// when it is not in front). When it does not run, SpringBoard adds one to the copy's badge
// and shows the bulletin, and the copy fetches the message at its next launch. Either way the
// device then runs the work that is due, so screens show the message on return.
#include "sent_receipts.h"

#include <string>
#include <string_view>
#include <vector>

namespace sim {
class Device;
}

namespace messenger {

struct IncomingMessage {
    std::string partner; // the chat's display name
    std::string text;
    bool voice = false;
    std::string id; // empty: the server gives the message a new id (24 characters)
};

// Answers the message's id; "" when no such copy is installed.
std::string deliverMessage(sim::Device& device, std::string_view bundleId, const IncomingMessage& message);
std::string deliverMessage(sim::Device& device, std::string_view bundleId, std::string_view partner,
                           std::string_view text, bool voice = false);

// The receipts that left the device, oldest first; of one copy when bundleId is given.
std::vector<SentReceipt> sentReceipts(const sim::Device& device, std::string_view bundleId = {});

} // namespace messenger
