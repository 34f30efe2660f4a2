#pragma once

#include <string_view>

namespace caseless {

// Case-blind search of a key in UTF-8 text, by the rule of NSString's case-insensitive search.
//
// The key is found where the text, its characters folded one by one (see case_folding.h), holds the
// key folded the same way: the folded text contains the folded key. A match may begin or end
// inside the folding of one character, as in NSString's search ("s" is found in "ß", which folds
// to "ss"). This is a search of the whole text, not a comparison of lines: a key inside a longer
// run of text is found, and line breaks are characters like any other, so a key never matches
// across them.
//
// - Bytes of the text that are not well-formed UTF-8 match nothing and no match runs across them;
//   the search goes on past them.
// - A key that is not well-formed UTF-8 has no characters to fold; it is found only where the text
//   holds the very same bytes.
// - The empty key is never found, as the platform's string search reports no range for it.
//
// ASCII keys (after folding) are searched sixteen text bytes at a time on the key's first and
// last byte; other keys are compared character by character from each byte that can begin a
// character whose folding holds the key's first code point. Neither copies the text or allocates
// in proportion to it.
bool containsIgnoringCase(std::string_view text, std::string_view key);

// The outcome of containsIgnoringCase together with the validity of the text as UTF-8.
struct KeySearchResult {
    bool keyFound = false;
    bool textIsValidUtf8 = false;

    bool operator==(const KeySearchResult&) const = default;
};

// Searches as containsIgnoringCase does and also checks the whole text for well-formed UTF-8 (see
// utf8_validation.h). For an ASCII key the check rides along the search: the part of the text that
// the search found to be ASCII is not read again.
KeySearchResult searchIgnoringCase(std::string_view text, std::string_view key);

} // namespace caseless
