/*
 * Maps receipt kinds to and from their names and keeps the sent-receipt log as tab-separated
 * lines. Writing opens the log in append mode and issues one write per receipt. Reading splits
 * each line on tabs and skips any line that lacks exactly four fields or a known kind.
 */
#include "sent_receipts.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <system_error>

namespace messenger {

std::string_view receiptKindName(ReceiptKind kind) {
    switch (kind) {
    case ReceiptKind::Ack:
        return "ack";
    case ReceiptKind::Delivery:
        return "delivery";
    case ReceiptKind::Read:
        return "read";
    case ReceiptKind::Played:
        return "played";
    }
    // This is reached only for a value outside the four enumerators, which is written as delivery.
    return "delivery";
}

std::optional<ReceiptKind> receiptKindNamed(std::string_view name) {
    // Matching tries every kind, so names are exact and case-sensitive: "Read" gives nothing.
    for (ReceiptKind k : {ReceiptKind::Ack, ReceiptKind::Delivery, ReceiptKind::Read, ReceiptKind::Played})
        if (receiptKindName(k) == name)
            return k;
    return std::nullopt;
}

bool appendSentReceipt(const std::filesystem::path& hostLog, const SentReceipt& receipt) {
    std::error_code ec;
    // Errors from creating folders are left for the open below to report.
    std::filesystem::create_directories(hostLog.parent_path(), ec);
    // Bundle "b", kind Read, message "7" and selector "s" give "b\tread\t7\ts\n".
    std::string line = receipt.bundleId + "\t" + std::string(receiptKindName(receipt.kind)) + "\t" +
                       receipt.messageId + "\t" + receipt.selector + "\n";
    // The file is created with mode 0644 if it is missing, and O_CLOEXEC keeps the descriptor out
    // of child processes.
    int fd = ::open(hostLog.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    ssize_t written = ::write(fd, line.data(), line.size());
    ::close(fd);
    // A short write counts as a failure.
    return written == static_cast<ssize_t>(line.size());
}

std::vector<SentReceipt> readSentReceipts(const std::filesystem::path& hostLog) {
    std::vector<SentReceipt> out;
    // A missing file reads as an empty list.
    std::ifstream in(hostLog);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(line.substr(start, tab - start));
        // The last field runs to the end of the line; an empty line yields one field and is
        // skipped.
        fields.push_back(line.substr(start));
        if (fields.size() != 4)
            continue;
        auto kind = receiptKindNamed(fields[1]);
        if (!kind)
            continue;
        out.push_back({fields[0], *kind, fields[2], fields[3]});
    }
    return out;
}

} // namespace messenger
