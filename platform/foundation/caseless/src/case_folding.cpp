#include "caseless/case_folding.h"

#include <algorithm>
#include <cstdint>

namespace caseless {
namespace {

// A run of code points first, first + stride, ..., last that all fold to themselves + offset.
struct FoldingRun {
    char32_t first;
    char32_t last;
    std::int32_t offset;
    std::uint32_t stride;
};

constexpr FoldingRun foldingRuns[] = {
#include "CaseFoldingTable.inc"
};

// The code points that fold to more than one.
struct LongFolding {
    char32_t codePoint;
    Folding folding;
};
constexpr LongFolding longFoldings[] = {
    {0x00DF, {{U's', U's'}, 2}}, // sharp s
    {0x1E9E, {{U's', U's'}, 2}}, // capital sharp s
};

constexpr char32_t largestCodePoint = 0x10FFFF;

char32_t foldOutsideAscii(char32_t codePoint) {
    // The last run that starts at or before the code point is the only one that can hold it.
    const auto* after =
        std::upper_bound(std::begin(foldingRuns), std::end(foldingRuns), codePoint,
                         [](char32_t value, const FoldingRun& run) { return value < run.first; });
    if (after == std::begin(foldingRuns))
        return codePoint;
    const FoldingRun& run = *(after - 1);
    if (codePoint > run.last || (codePoint - run.first) % run.stride != 0)
        return codePoint;
    return static_cast<char32_t>(static_cast<std::int64_t>(codePoint) + run.offset);
}

} // namespace

Folding foldCase(char32_t codePoint) {
    if (codePoint < 0x80)
        return {{codePoint - U'A' < 26 ? codePoint + (U'a' - U'A') : codePoint}, 1};
    if (codePoint > largestCodePoint)
        return {{codePoint}, 1};
    for (const LongFolding& each : longFoldings) {
        if (each.codePoint == codePoint)
            return each.folding;
    }
    return {{foldOutsideAscii(codePoint)}, 1};
}

std::vector<char32_t> codePointsFoldingInto(char32_t folded) {
    std::vector<char32_t> variants;
    if (folded > largestCodePoint)
        return variants;
    const Folding itself = foldCase(folded);
    if (itself.length != 1 || itself[0] != folded)
        return variants;
    variants.push_back(folded);
    for (const FoldingRun& run : foldingRuns) {
        const std::int64_t source = static_cast<std::int64_t>(folded) - run.offset;
        if (source < run.first || source > run.last || (source - run.first) % run.stride != 0)
            continue;
        // The table's own entries are simple foldings; a code point with a longer one is not
        // among them.
        if (std::none_of(std::begin(longFoldings), std::end(longFoldings),
                         [source](const LongFolding& each) { return each.codePoint == source; }))
            variants.push_back(static_cast<char32_t>(source));
    }
    for (const LongFolding& each : longFoldings) {
        if (std::find(each.folding.begin(), each.folding.end(), folded) != each.folding.end())
            variants.push_back(each.codePoint);
    }
    std::sort(variants.begin(), variants.end());
    return variants;
}

} // namespace caseless
