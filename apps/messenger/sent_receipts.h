#pragma once
// The record of receipts that left the device: one line per receipt and message,
// "<bundle id>\t<kind>\t<message id>\t<selector that sent it>".
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace messenger {

enum class ReceiptKind { Ack, Delivery, Read, Played };
std::string_view receiptKindName(ReceiptKind kind); // "ack", "delivery", "read", "played"
std::optional<ReceiptKind> receiptKindNamed(std::string_view name);

struct SentReceipt {
    std::string bundleId;
    ReceiptKind kind = ReceiptKind::Delivery;
    std::string messageId;
    std::string selector;
    friend bool operator==(const SentReceipt&, const SentReceipt&) = default;
};

// Appends one line with a single append-mode write, so lines of writers on other threads or
// in other processes never mix. False when the file cannot be written.
bool appendSentReceipt(const std::filesystem::path& hostLog, const SentReceipt& receipt);
std::vector<SentReceipt> readSentReceipts(const std::filesystem::path& hostLog);

} // namespace messenger
