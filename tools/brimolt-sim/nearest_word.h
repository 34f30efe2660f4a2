#pragma once
// Suggestions for misspelt words: the candidate nearest to what was written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimoltsim {

// The number of single-character insertions, deletions and substitutions that turn one
// word into the other (Levenshtein distance).
size_t editDistance(std::string_view a, std::string_view b);

// The candidate nearest to `word`, when it is close enough to be a likely misspelling: at
// most a third of the word's length away, and at most 3. Ties go to the earlier candidate.
std::optional<std::string> nearestWord(std::string_view word, const std::vector<std::string>& candidates);

} // namespace brimoltsim
