/*
 * Both file searches go through scanFileForKey; only searchFile pays for the UTF-8 check, and
 * nullopt means the file could not be scanned.
 */
#include "caseless/file_search.h"

#include "file_key_scan.h"

namespace caseless {

std::optional<bool> fileContainsKey(int descriptor, std::string_view key) {
    const std::optional<KeySearchResult> result = scanFileForKey(descriptor, key, false);
    if (!result)
        return std::nullopt;
    return result->keyFound;
}

std::optional<KeySearchResult> searchFile(int descriptor, std::string_view key) {
    return scanFileForKey(descriptor, key, true);
}

} // namespace caseless
