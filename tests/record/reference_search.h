#pragma once

#include <cstddef>
#include <string_view>

namespace brimolt::record::testing {

// A plain restatement of the search's rules, for comparison: slow and obviously right.

// Decodes the character at `at` by its bit pattern, then rejects what is not well-formed (too
// short, over-long, a surrogate, above U+10FFFF). Returns its length, or 0.
unsigned referenceDecode(std::string_view text, std::size_t at, char32_t& codePoint);

bool referenceIsValidUtf8(std::string_view text);

// From every byte of the text, decode and fold characters one by one and compare them with the
// key's folded characters; a key that does not decode is compared byte for byte; the empty key is
// never found.
bool referenceContains(std::string_view text, std::string_view key);

} // namespace brimolt::record::testing
