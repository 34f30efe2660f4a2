#pragma once

#include <span>
#include <string_view>

namespace caseless {

// Looks for a key given as folded code points (each folding to itself alone, none above
// U+10FFFF, at least one) in UTF-8 text: the key is found where the foldings of the text's
// characters, one after another, hold the key's code points in a row. A match may begin or end
// inside the folding of one character ("s" is found in "ß", which folds to "ss"). Bytes of the
// text that do not form a well-formed character match nothing and no match runs across them.
// Candidates are the places whose byte can begin a character whose folding holds the key's first
// code point.
bool containsFoldedCodePoints(std::string_view text, std::span<const char32_t> foldedKey);

} // namespace caseless
