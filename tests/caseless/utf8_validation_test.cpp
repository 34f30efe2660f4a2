/*
 * Tests isValidUtf8, and the reference check beside it, on chosen well-formed and malformed
 * sequences, then moves a bad and a good character through every position of a long ASCII run.
 */
#include "caseless/utf8_validation.h"

#include "reference_search.h"

#include <gtest/gtest.h>

#include <string>

namespace caseless {
namespace {

TEST(Utf8ValidationTest, AcceptsWellFormedAndRejectsMalformedSequences) {
    struct Case {
        const char* name;
        std::string text;
        bool valid;
    };
    // The valid cases include the smallest and largest code point of each length and the
    // neighbours of the surrogate range, so range checks that are off by one are caught.
    const Case cases[] = {
        {"empty", "", true},
        {"ASCII with line breaks", "abc\r\ndef\r\n", true},
        {"two, three and four bytes", "\u00E9\u20AC\U0001F600", true},
        {"smallest and largest of each length", "\u0080\u07FF\u0800\uFFFF\U00010000\U0010FFFF", true},
        {"around the surrogates", "\uD7FF\uE000", true},
        {"stray continuation byte",
         "a\x80"
         "b",
         false},
        {"lead byte C0", "\xC0\x80", false},
        {"over-long two bytes", "\xC1\xBF", false},
        {"over-long three bytes", "\xE0\x9F\xBF", false},
        {"over-long four bytes", "\xF0\x8F\xBF\xBF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"lead byte F5", "\xF5\x80\x80\x80", false},
        {"byte FF", "\xFF", false},
        {"cut short at the end", "ab\xE2\x82", false},
        {"cut short before ASCII",
         "\xE2\x82"
         "a",
         false},
        {"two-byte lead before a lead", "\xC3\xC3\xA9", false},
    };
    for (const Case& each : cases) {
        // Both validators must give the table's answer, so the reference is checked here too.
        EXPECT_EQ(isValidUtf8(each.text), each.valid) << each.name;
        EXPECT_EQ(testing::referenceIsValidUtf8(each.text), each.valid) << each.name << " (reference)";
    }
}

// The validator skips ASCII in blocks; a bad or a good character anywhere within or after a block
// must be seen.
TEST(Utf8ValidationTest, SeesEveryPositionAcrossAsciiBlocks) {
    // 150 bytes spans several blocks of any of the common vector widths, so each position relative
    // to a block boundary is tried.
    const std::string ascii(150, 'q');
    // The bound includes 150, so the character is also tried after the whole run.
    for (std::size_t at = 0; at <= ascii.size(); ++at) {
        const std::string head = ascii.substr(0, at), tail = ascii.substr(at);
        EXPECT_FALSE(isValidUtf8(head + "\xFF" + tail)) << at;
        // A sequence cut short with nothing after it must be rejected even when it comes straight
        // after a skipped block.
        EXPECT_FALSE(isValidUtf8(head + "\xE2\x82")) << at;
        EXPECT_TRUE(isValidUtf8(head + "\u20AC" + tail)) << at;
        EXPECT_TRUE(isValidUtf8(head + "\U0001F600")) << at;
    }
}

} // namespace
} // namespace caseless
