/*
 * Sends OpenStep text through the same parse entry point. Accepted forms must come back as
 * OpenStep with the expected value, and malformed texts must fail with some error.
 */
#include "plist/reader.hpp"
#include "plist_bytes.hpp"

#include <gtest/gtest.h>

namespace plist {
namespace {

using testing::bytesOf;

struct AcceptedCase {
    const char* name;
    const char* text;
    Value expected;
};

class PlistOpenStepAccepts : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(PlistOpenStepAccepts, ReadsTheValue) {
    ParseResult result = parse(bytesOf(GetParam().text));
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.format, Format::OpenStep);
    EXPECT_EQ(*result.value, GetParam().expected);
}

// Unquoted numbers stay strings, a trailing comma and a missing last semicolon are accepted, and
// spaces inside data are skipped. Octal \101 is 'A', and \U takes four hex digits as one UTF-16
// unit, so D83D and DE00 pair into one character. An unknown escape like \z keeps its letter, and
// an unpaired surrogate becomes a replacement character.
INSTANTIATE_TEST_SUITE_P(
    Forms, PlistOpenStepAccepts,
    ::testing::Values(
        AcceptedCase{
            "FilterPlist", "{ Filter = { Bundles = ( \"com.example.app\", com.example.other ); }; }",
            Dictionary{{"Filter", Dictionary{{"Bundles", Array{"com.example.app", "com.example.other"}}}}}},
        AcceptedCase{"CommentsTrailingCommaAndLastSemicolon",
                     "// leading\n{ /* a */ list = (1, 2,); 'single' = \"x\" }",
                     Dictionary{{"list", Array{"1", "2"}}, {"single", "x"}}},
        AcceptedCase{"Data", "( <0aFF 10>, <> )", Array{Data{0x0A, 0xFF, 0x10}, Data{}}},
        AcceptedCase{"Escapes", "\"q\\\" b\\\\ n\\n t\\t o\\101 u\\U00e9 p\\UD83D\\UDE00 \\z\"",
                     "q\" b\\ n\n t\t oA u\xC3\xA9 p\xF0\x9F\x98\x80 z"},
        AcceptedCase{"LoneSurrogateEscape", "\"\\UD800x\"", "\xEF\xBF\xBDx"},
        AcceptedCase{"RawUtf8", "\"caf\xC3\xA9\"", "caf\xC3\xA9"},
        AcceptedCase{"UnquotedRoot", "  path/to:file-1.0_$ ", "path/to:file-1.0_$"}),
    [](const auto& info) { return std::string(info.param.name); });

class PlistOpenStepRefuses : public ::testing::TestWithParam<const char*> {};

TEST_P(PlistOpenStepRefuses, ReportsAnError) {
    ParseResult result = parse(bytesOf(GetParam()));
    EXPECT_FALSE(result) << GetParam();
    EXPECT_FALSE(result.error.empty());
}

// Covers unclosed containers, strings and comments, missing separators, odd or non-hex data
// digits, escapes giving U+0000, invalid UTF-8, and text after the root.
INSTANTIATE_TEST_SUITE_P(Damaged, PlistOpenStepRefuses,
                         ::testing::Values("{ a = b; ", "{ a b; }", "{ a = b c }", "( a b )", "( a, ",
                                           "\"open", "{ (a) = b; }", "<0a1>", "<0x>", "/* open", "a b",
                                           "{ a = ; }", "\"\\000\"", "\"\\U0000\"", "\"\\200\"",
                                           "\"\xC3\x28\"", "{ a = <0a> }}", "( a = b )", "#"));

} // namespace
} // namespace plist
