/*
 * Checks foldCase, which maps each code point to a single case form, and caseVariantsOf, which
 * answers every code point whose folding is a given one. A table of sample pairs comes first, then
 * a few variant lists, then an exhaustive walk of the code space that ties the two functions
 * together.
 */
#include "receipts/record/case_folding.h"

#include <gtest/gtest.h>

namespace brimolt::record {
namespace {

TEST(CaseFoldingTest, FoldsEachCaseFormToOneForm) {
    struct Case {
        char32_t codePoint;
        char32_t folded;
    };
    // Each pair is a code point and what foldCase must answer; equal pairs, such as U'a', U'@',
    // 0x0130 and 0x110000, pin points that must pass through unchanged, the last one lying past
    // the 0x10FFFF where the loop below stops.
    const Case cases[] = {
        {U'A', U'a'},       {U'Z', U'z'},     {U'a', U'a'},     {U'@', U'@'},     {U'[', U'['},
        {0x00C9, 0x00E9},   {0x00DE, 0x00FE}, {0x00D7, 0x00D7}, {0x00DF, 0x00DF}, {0x00B5, 0x03BC},
        {0x0178, 0x00FF},   {0x017F, U's'},   {0x212A, U'k'},   {0x212B, 0x00E5}, {0x1E9E, 0x00DF},
        {0x03A3, 0x03C3},   {0x03C2, 0x03C3}, {0x0410, 0x0430}, {0x1C81, 0x0434}, {0x0130, 0x0130},
        {0x10400, 0x10428}, {0xFF21, 0xFF41}, {0x0100, 0x0101}, {0x0101, 0x0101}, {0x110000, 0x110000},
    };
    for (const Case& each : cases)
        EXPECT_EQ(foldCase(each.codePoint), each.folded)
            << std::hex << "U+" << static_cast<unsigned>(each.codePoint);
}

TEST(CaseFoldingTest, VariantsAreTheCodePointsThatFoldToTheGivenOne) {
    // Variants come back in ascending order and include the folded point itself: U'K' is 0x4B and
    // U'k' is 0x6B, so 0x212A comes last.
    EXPECT_EQ(caseVariantsOf(U'k'), (std::vector<char32_t>{U'K', U'k', 0x212A}));
    EXPECT_EQ(caseVariantsOf(0x03C3), (std::vector<char32_t>{0x03A3, 0x03C2, 0x03C3}));
    EXPECT_EQ(caseVariantsOf(U'7'), (std::vector<char32_t>{U'7'}));
    // U'K' folds to U'k', so no code point has U'K' as its folding and the list is empty, not even
    // holding U'K' itself.
    EXPECT_TRUE(caseVariantsOf(U'K').empty());
}

// The search relies on these: folding twice changes nothing, so a folded key character is its own
// variant; and the variants of a folding are exactly the code points folding to it.
TEST(CaseFoldingTest, FoldingIsStableAndVariantsInvertIt) {
    std::size_t variantCount = 0;
    // ASSERT rather than EXPECT stops at the first bad entry, so a broken table cannot flood the
    // output over all 0x110000 code points.
    for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        const char32_t folded = foldCase(codePoint);
        ASSERT_EQ(foldCase(folded), folded) << std::hex << static_cast<unsigned>(codePoint);
        if (folded == codePoint)
            continue;
        const std::vector<char32_t> variants = caseVariantsOf(folded);
        ASSERT_NE(std::find(variants.begin(), variants.end(), codePoint), variants.end());
        for (char32_t variant : variants)
            ASSERT_EQ(foldCase(variant), folded);
        ASSERT_LE(variants.size(), 4u);
        ++variantCount;
    }
    // Together with the bound of four variants, this count fails a table that was emptied or cut
    // short: fewer than 1401 code points that change would fail it.
    EXPECT_GT(variantCount, 1400u);
}

} // namespace
} // namespace brimolt::record
