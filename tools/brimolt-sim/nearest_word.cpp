/*
 * Measures how far two words are apart in single-character edits and picks, from a list of
 * candidates, the one closest to a given word. The closest candidate counts only when its distance
 * stays within a limit that grows with the word's length.
 */
#include "nearest_word.h"

#include <algorithm>

namespace brimoltsim {

size_t editDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        // One row is kept instead of a full table. diagonal holds the previous row's value at j-1
        // before row[j-1] is overwritten.
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::optional<std::string> nearestWord(std::string_view word, const std::vector<std::string>& candidates) {
    // The limit is a third of the length, at least 1 and at most 3. For example, 2 letters give 1,
    // 7 give 2, and 12 give 3.
    const size_t limit = std::min<size_t>(3, std::max<size_t>(1, word.size() / 3));
    std::optional<std::string> best;
    // Starting one above the limit admits only distances within it. The strict comparison keeps
    // the earlier candidate on a tie.
    size_t bestDistance = limit + 1;
    for (const std::string& candidate : candidates) {
        const size_t distance = editDistance(word, candidate);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    return best;
}

} // namespace brimoltsim
