#pragma once

#include <vector>

namespace brimolt::record {

// Simple case folding of Unicode: each code point folds to one code point, the lower-case form that
// the Unicode case-folding table gives for caseless matching (its mappings of status C and S; the
// Turkic dotted and dotless i rules are not applied). Two strings are equal without regard to
// letter case when their code points fold to the same sequence. Code points without a mapping, and
// values that are not code points, fold to themselves.
char32_t foldCase(char32_t codePoint);

// Every code point whose folding is `folded`, in increasing order; `folded` itself is among them
// when it is its own folding. Empty when `folded` is not the folding of anything (for instance an
// upper-case letter). At most four code points share one folding.
std::vector<char32_t> caseVariantsOf(char32_t folded);

} // namespace brimolt::record
