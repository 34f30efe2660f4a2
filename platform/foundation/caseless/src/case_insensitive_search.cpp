/*
 * Searches a whole text as one last window with nothing carried; only searchIgnoringCase asks the
 * scanner for the UTF-8 check.
 */
#include "caseless/case_insensitive_search.h"

#include "key_scanner.h"

namespace caseless {

bool containsIgnoringCase(std::string_view text, std::string_view key) {
    KeyScanner scanner(key, false);
    scanner.scan(text, 0, true);
    return scanner.result().keyFound;
}

KeySearchResult searchIgnoringCase(std::string_view text, std::string_view key) {
    KeyScanner scanner(key, true);
    scanner.scan(text, 0, true);
    return scanner.result();
}

} // namespace caseless
