/*
 * Both searches forward to scanFileForKey: fileContainsKey passes false and keeps only keyFound,
 * while searchRecordFile passes true and returns the whole result.
 */
#include "receipts/record/record_file_search.h"

#include "file_key_scan.h"

namespace brimolt::record {

std::optional<bool> fileContainsKey(const std::string& path, std::string_view key) {
    const std::optional<KeySearchResult> result = scanFileForKey(path, key, false);
    if (!result)
        return std::nullopt;
    return result->keyFound;
}

std::optional<KeySearchResult> searchRecordFile(const std::string& path, std::string_view key) {
    return scanFileForKey(path, key, true);
}

} // namespace brimolt::record
