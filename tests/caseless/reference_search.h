#pragma once

#include <cstddef>
#include <string_view>

namespace caseless::testing {

// A plain restatement of the search's rules, for comparison: slow and obviously right, and the
// very rule of NSString's search.

// Decodes the character at `at` by its bit pattern, then rejects what is not well-formed (too
// short, over-long, a surrogate, above U+10FFFF). Returns its length, or 0.
unsigned referenceDecode(std::string_view text, std::size_t at, char32_t& codePoint);

bool referenceIsValidUtf8(std::string_view text);

// Cuts the text at every byte where no well-formed character starts and asks NSString's own
// case-insensitive search (Foundation's, on the UTF-16 text of each piece) whether a piece holds
// the key; a key that does not decode is compared byte for byte; the empty key is never found.
bool referenceContains(std::string_view text, std::string_view key);

} // namespace caseless::testing
