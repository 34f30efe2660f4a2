#include "receipts/record/case_folding.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace brimolt::record {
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

char32_t foldCase(char32_t codePoint) {
    if (codePoint < 0x80)
        return codePoint - U'A' < 26 ? codePoint + (U'a' - U'A') : codePoint;
    if (codePoint > largestCodePoint)
        return codePoint;
    return foldOutsideAscii(codePoint);
}

std::vector<char32_t> caseVariantsOf(char32_t folded) {
    std::vector<char32_t> variants;
    if (folded > largestCodePoint)
        return variants;
    if (foldCase(folded) == folded)
        variants.push_back(folded);
    for (const FoldingRun& run : foldingRuns) {
        const std::int64_t source = static_cast<std::int64_t>(folded) - run.offset;
        if (source < run.first || source > run.last || (source - run.first) % run.stride != 0)
            continue;
        variants.push_back(static_cast<char32_t>(source));
    }
    std::sort(variants.begin(), variants.end());
    return variants;
}

} // namespace brimolt::record
