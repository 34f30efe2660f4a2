/*
 * Checks the case folding that the search builds on against a table of chosen code points, the
 * inverse lookup codePointsFoldingInto against small known sets, and then every value from 0 to
 * U+10FFFF for the properties the search needs. The helper folded turns a Folding into a
 * std::u32string, so one comparison with EXPECT_EQ covers both the length and the code points of a
 * folding.
 */
#include "caseless/case_folding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace caseless {
namespace {

// Folding has begin and end, so its code points are copied into a string that gtest can compare
// and print.
std::u32string folded(char32_t codePoint) {
    const Folding folding = foldCase(codePoint);
    return {folding.begin(), folding.end()};
}

TEST(CaseFoldingTest, FoldsEachCaseFormToOneForm) {
    struct Case {
        char32_t codePoint;
        std::u32string folded;
    };
    // Besides letters, the table holds code points that must stay as they are: ASCII neighbours of
    // letters, the multiplication sign, dotted capital I, the fi ligature, a surrogate and a value
    // above U+10FFFF. A folding may also be longer than its code point, as with sharp s and
    // capital sharp s, which both give "ss".
    const Case cases[] = {
        {U'A', U"a"},
        {U'Z', U"z"},
        {U'a', U"a"},
        {U'@', U"@"},
        {U'[', U"["},
        {0x00C9, U"\u00E9"},
        {0x00DE, U"\u00FE"},
        {0x00D7, U"\u00D7"},
        {0x00B5, U"\u03BC"},
        {0x0178, U"\u00FF"},
        {0x017F, U"s"},
        {0x212A, U"k"},
        {0x212B, U"\u00E5"},
        {0x00DF, U"ss"},
        {0x1E9E, U"ss"},
        {0x03A3, U"\u03C3"},
        {0x03C2, U"\u03C3"},
        {0x0410, U"\u0430"},
        {0x1C81, U"\u0434"},
        {0x0130, U"\u0130"},
        {0xFB01, U"\uFB01"},
        {0x10400, U"\U00010428"},
        {0xFF21, U"\uFF41"},
        {0x0100, U"\u0101"},
        {0x0101, U"\u0101"},
        {0xD800, U"\xD800"},
        {0x110000, U"\x110000"},
    };
    for (const Case& each : cases)
        EXPECT_EQ(folded(each.codePoint), each.folded)
            << std::hex << "U+" << static_cast<unsigned>(each.codePoint);
}

TEST(CaseFoldingTest, CodePointsFoldingIntoOneAreItsCaseFormsAndTheLongerFoldingsHoldingIt) {
    // The expected lists are in ascending order and include the target itself, so the call must
    // return them sorted as well as complete.
    EXPECT_EQ(codePointsFoldingInto(U'k'), (std::vector<char32_t>{U'K', U'k', 0x212A}));
    EXPECT_EQ(codePointsFoldingInto(U's'), (std::vector<char32_t>{U'S', U's', 0x00DF, 0x017F, 0x1E9E}));
    EXPECT_EQ(codePointsFoldingInto(0x03C3), (std::vector<char32_t>{0x03A3, 0x03C2, 0x03C3}));
    EXPECT_EQ(codePointsFoldingInto(U'7'), (std::vector<char32_t>{U'7'}));
    // Uppercase K folds to k, so nothing folds into it, and the answer is empty rather than K
    // alone.
    EXPECT_TRUE(codePointsFoldingInto(U'K').empty());
    // Sharp s folds to the two-character "ss", so no code point folds to it alone.
    EXPECT_TRUE(codePointsFoldingInto(0x00DF).empty());
}

// The search relies on these: every code point of a folding folds to itself alone, so a folded
// key is its own folding; and codePointsFoldingInto is exactly the inverse of foldCase.
TEST(CaseFoldingTest, FoldingIsStableAndTheInverseIsExact) {
    std::size_t changed = 0;
    // Surrogates are included in the walk; the loop ends after U+10FFFF, so the counter never
    // wraps.
    for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        const Folding folding = foldCase(codePoint);
        ASSERT_GE(folding.length, 1u);
        // Only code points whose folding differs from themselves are counted and checked further.
        if (folding.length == 1 && folding[0] == codePoint)
            continue;
        ++changed;
        for (char32_t each : folding) {
            ASSERT_EQ(folded(each), std::u32string(1, each)) << std::hex << static_cast<unsigned>(codePoint);
            const std::vector<char32_t> into = codePointsFoldingInto(each);
            ASSERT_NE(std::find(into.begin(), into.end(), codePoint), into.end())
                << std::hex << static_cast<unsigned>(codePoint);
            // A bound on how many code points can fold into one, which the search relies on.
            ASSERT_LE(into.size(), 8u);
            for (char32_t variant : into) {
                const Folding ofVariant = foldCase(variant);
                ASSERT_NE(std::find(ofVariant.begin(), ofVariant.end(), each), ofVariant.end());
            }
        }
    }
    // A lower bound on the changed code points, so a table that folds almost nothing cannot pass
    // this test.
    EXPECT_GT(changed, 1400u);
}

} // namespace
} // namespace caseless
