#pragma once
// Searching UTF-16 text the way NSString searches: literal code-unit matching, or matching of
// case-folded text (NSCaseInsensitiveSearch) with the match mapped back to the source's units;
// backwards (NSBackwardsSearch) finds the last match; anchored (NSAnchoredSearch) only a match
// at the start (at the end when backwards). An empty needle is never found.
#include "foundation/foundation_types.h"

#include <string>
#include <string_view>
#include <vector>

namespace ns {

// A match inside `within` of `text`, as a range of `text`; {NSNotFound, 0} when none.
objc::NSRange findText(std::u16string_view text, std::u16string_view needle, NSStringCompareOptions options,
                       objc::NSRange within);

// Every non-overlapping occurrence of `target`, left to right; an empty target replaces nothing.
std::u16string replaceAll(std::u16string_view text, std::u16string_view target,
                          std::u16string_view replacement);

// The pieces between occurrences of `separator` ("a,,b" → "a", "", "b"); the whole text when the
// separator is empty or absent.
std::vector<std::u16string> splitText(std::u16string_view text, std::u16string_view separator);

} // namespace ns
