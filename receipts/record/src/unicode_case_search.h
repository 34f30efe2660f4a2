#pragma once

#include <span>
#include <string_view>

namespace brimolt::record {

// Looks for a key given as folded code points (each the foldCase of itself, none above U+10FFFF,
// at least one) in UTF-8 text: the key is found where a character starts and the characters from
// there fold, one by one, to the key's code points. Bytes of the text that do not form a
// well-formed character match nothing; the characters around them are still compared. Candidates
// are the places whose byte can begin one of the case variants of the key's first code point.
bool containsFoldedCodePoints(std::string_view text, std::span<const char32_t> foldedKey);

} // namespace brimolt::record
