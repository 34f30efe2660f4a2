#include "caseless/case_insensitive_search.h"

#include "ascii_case_search.h"
#include "random_text.h"
#include "reference_search.h"
#include "search_cases.h"
#include "search_key.h"

#include <gtest/gtest.h>

namespace caseless {
namespace {

using testing::RandomText;
using testing::referenceContains;
using testing::referenceIsValidUtf8;

TEST(CaseInsensitiveSearchTest, AnswersEachCase) {
    for (const testing::SearchCase& each : testing::searchCases()) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(containsIgnoringCase(each.text, each.key), each.found);
        EXPECT_EQ(searchIgnoringCase(each.text, each.key),
                  (KeySearchResult{each.found, each.textIsValidUtf8}));
        // The table itself is checked against the plain restatement of the rules.
        EXPECT_EQ(referenceContains(each.text, each.key), each.found);
        EXPECT_EQ(referenceIsValidUtf8(each.text), each.textIsValidUtf8);
    }
}

// The vector search reads sixteen, thirty-two and sixty-four starts at a time and verifies candidates in
// sixteen-byte blocks: a key at every offset from a block's start, in every length around the
// block size, must be found, and a near miss in any of its bytes must not.
TEST(CaseInsensitiveSearchTest, FindsAsciiKeysAtEveryOffsetAndLength) {
    const std::string alphabet = "3EB0C4A1F2D95B7E8C6AFk{s@z";
    for (std::size_t length = 1; length <= 40; ++length) {
        std::string key;
        for (std::size_t i = 0; i < length; ++i)
            key += alphabet[(i * 7 + length) % alphabet.size()];
        std::string flipped = key;
        for (std::size_t i = 0; i < flipped.size(); i += 2)
            flipped[i] = static_cast<char>(std::isupper(static_cast<unsigned char>(flipped[i]))
                                               ? std::tolower(flipped[i])
                                               : std::toupper(flipped[i]));
        for (std::size_t offset = 0; offset < 70; ++offset) {
            const std::string before(offset, '-'), after(70 - offset, '-');
            ASSERT_TRUE(containsIgnoringCase(before + flipped + after, key)) << length << " at " << offset;
            const std::size_t changed = offset % length;
            std::string missed = flipped;
            missed[changed] = '|';
            ASSERT_FALSE(containsIgnoringCase(before + missed + after, key)) << length << " at " << offset;
        }
    }
}

// Many random texts and keys, among them keys cut from the text and written in other case forms
// (so that case changes fall at every offset of the vector blocks), compared with the plain
// restatement of the rules. The seed is fixed, so a failure repeats.
TEST(CaseInsensitiveSearchTest, AgreesWithReferenceOnRandomTexts) {
    RandomText random(20240611);
    int found = 0;
    for (int round = 0; round < 4000; ++round) {
        const bool asciiOnly = random.chance(0.4);
        const std::vector<int> pieces = random.pieces(random.below(300), asciiOnly);
        const std::string text = random.render(pieces, asciiOnly);
        std::string key;
        if (!pieces.empty() && random.chance(0.6)) {
            const std::size_t start = random.below(pieces.size());
            const std::size_t length = 1 + random.below(std::min<std::size_t>(40, pieces.size() - start));
            const std::vector<int> cut(pieces.begin() + static_cast<long>(start),
                                       pieces.begin() + static_cast<long>(start + length));
            key = random.render(cut, asciiOnly && random.chance(0.8));
        } else {
            key = random.render(random.pieces(1 + random.below(30), random.chance(0.5)), random.chance(0.5));
        }
        SCOPED_TRACE(::testing::Message() << "round " << round << ", key \"" << key << "\"");
        const bool expected = referenceContains(text, key);
        found += expected;
        ASSERT_EQ(containsIgnoringCase(text, key), expected);
        ASSERT_EQ(searchIgnoringCase(text, key), (KeySearchResult{expected, referenceIsValidUtf8(text)}));

        const SearchKey prepared(key);
        if (prepared.kind() == SearchKey::Kind::Ascii) {
            const AsciiSearchOutcome vector = searchFoldedAscii(text, prepared.foldedUtf8());
            const AsciiSearchOutcome bytewise = searchFoldedAsciiBytewise(text, prepared.foldedUtf8());
            ASSERT_EQ(vector.found, bytewise.found);
            if (!vector.found) {
                ASSERT_EQ(vector.examinedEnd, bytewise.examinedEnd);
                ASSERT_EQ(vector.examinedAreAscii, bytewise.examinedAreAscii);
            }
        }
    }
    // Both answers must be well represented for the comparison to mean something.
    EXPECT_GT(found, 1000);
    EXPECT_LT(found, 3000);
}

} // namespace
} // namespace caseless
