#include "key_scanner.h"

#include "ascii_case_search.h"
#include "ascii_prefix.h"
#include "unicode_case_search.h"
#include "utf8_prefix_check.h"

#include <algorithm>

namespace caseless {
namespace {

bool isAscii(std::string_view text) {
    return asciiPrefixLength(reinterpret_cast<const unsigned char*>(text.data()), text.size()) == text.size();
}

// After the ASCII search missed an ASCII key: the key can still match through characters outside
// ASCII that fold to its letters, but only where the text holds one of them.
bool foundThroughNonAsciiVariants(std::string_view text, const SearchKey& key) {
    for (const std::string& variant : key.nonAsciiVariants()) {
        if (text.find(variant) != std::string_view::npos)
            return containsFoldedCodePoints(text, key.foldedCodePoints());
    }
    return false;
}

} // namespace

KeyScanner::KeyScanner(std::string_view key, bool checkUtf8)
    : key_(key), checkUtf8_(checkUtf8),
      // Each code point of the folded key is matched within the folding of one text character of
      // at most four bytes, and a key character of n bytes folds to at most n code points, so a
      // match spans at most four bytes per key byte (a malformed key, compared byte for byte, spans
      // its own length). Four bytes also hold any character that the UTF-8 check leaves for the
      // next window.
      overlap_(std::max<std::size_t>(4 * key.size(), 4)) {}

void KeyScanner::scan(std::string_view window, std::size_t carried, bool last) {
    std::size_t asciiPrefix = 0;
    if (!found_)
        asciiPrefix = search(window);
    if (checkUtf8_ && valid_)
        check(window, carried, asciiPrefix, last);
}

std::size_t KeyScanner::search(std::string_view window) {
    switch (key_.kind()) {
    case SearchKey::Kind::Empty:
        return 0;
    case SearchKey::Kind::Malformed:
        found_ = window.find(key_.original()) != std::string_view::npos;
        return 0;
    case SearchKey::Kind::Unicode:
        found_ = containsFoldedCodePoints(window, key_.foldedCodePoints());
        return 0;
    case SearchKey::Kind::Ascii:
        break;
    }
    const AsciiSearchOutcome outcome = searchFoldedAscii(window, key_.foldedUtf8());
    const std::size_t asciiPrefix = outcome.examinedAreAscii ? outcome.examinedEnd : 0;
    found_ = outcome.found;
    if (!found_ && !key_.nonAsciiVariants().empty() && !isAscii(window.substr(asciiPrefix)))
        found_ = foundThroughNonAsciiVariants(window, key_);
    return asciiPrefix;
}

void KeyScanner::check(std::string_view window, std::size_t carried, std::size_t asciiPrefix, bool last) {
    // The carried bytes were checked with the previous window, but for the tail it left over; an
    // all-ASCII start of the window, as the search found it, is valid and ends between characters.
    const std::size_t from = std::max(carried - std::min(uncheckedTail_, carried), asciiPrefix);
    const std::string_view unchecked = window.substr(from);
    const Utf8PrefixCheck outcome = checkUtf8Prefix(unchecked, last);
    valid_ = outcome.valid;
    uncheckedTail_ = unchecked.size() - outcome.checkedLength;
}

} // namespace caseless
