#pragma once
// The platform's rule for comparing text without regard to letter case, the one rule behind
// NSString's case-insensitive comparison and search and behind the search of this library.
//
// Each code point folds to the lower-case form that Unicode's case-folding table gives for
// caseless matching: its simple one-to-one mappings (statuses C and S), and the full mapping of
// the sharp s, which folds to "ss" as the capital sharp s does. The other full mappings that
// change the length and the Turkic dotted and dotless i rules are not applied. Two texts are equal
// without regard to case when their code points fold to the same sequence. Code points without a
// mapping, and values that are not code points, fold to themselves.
#include <array>
#include <cstddef>
#include <vector>

namespace caseless {

// The most code points one code point folds to.
inline constexpr std::size_t kLongestFolding = 2;

struct Folding {
    std::array<char32_t, kLongestFolding> codePoints{};
    std::size_t length = 0;

    const char32_t* begin() const { return codePoints.data(); }
    const char32_t* end() const { return codePoints.data() + length; }
    char32_t operator[](std::size_t i) const { return codePoints[i]; }
};

Folding foldCase(char32_t codePoint);

// Every code point whose folding holds `folded` (a code point that folds to itself), in
// increasing order: `folded` itself, its other case forms, and the code points that fold to
// several code points among which it is ("ß" for "s"). Empty when `folded` does not fold to
// itself (for instance an upper-case letter). At most eight code points.
std::vector<char32_t> codePointsFoldingInto(char32_t folded);

} // namespace caseless
