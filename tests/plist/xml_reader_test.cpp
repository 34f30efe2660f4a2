/*
 * Feeds hand-written XML to parse() and checks what it reads or refuses. Each accepted input pairs
 * a text with the Value expected from it. A refused input only needs a false result with a
 * non-empty error. A truncation test cuts a document written by writeXML at each length, so no
 * incomplete prefix may be read as a value.
 */
#include "plist/reader.hpp"
#include "plist/xml_writer.hpp"
#include "plist_bytes.hpp"

#include <gtest/gtest.h>

namespace plist {
namespace {

using testing::bytesOf;

// Wraps a body in an XML declaration and a versioned plist element with no DOCTYPE, so each case
// is a whole document. document("") gives a plist element holding only newlines.
std::string document(std::string_view body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + std::string(body) +
           "\n</plist>\n";
}

// name becomes the test's name suffix through the lambda given to INSTANTIATE_TEST_SUITE_P, so it
// must be a valid identifier and unique in its suite.
struct AcceptedCase {
    const char* name;
    std::string xml;
    Value expected;
};

class PlistXmlAccepts : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(PlistXmlAccepts, ReadsTheValue) {
    // The bytes go in with no format named, so the Format::XML check shows that the reader
    // identified the format itself.
    ParseResult result = parse(bytesOf(GetParam().xml));
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.format, Format::XML);
    EXPECT_EQ(*result.value, GetParam().expected);
}

// The cases cover entities, character references and CDATA; a dropped comment, so "a" and "b"
// join; white space kept in strings but trimmed around numbers and dates; a plus sign; both ends
// of the integer range; and reals with an exponent, no leading digit, or infinity. They also cover
// a date 86401 seconds after the reference time (one day plus one second) and base64 broken by
// white space with no padding ("AAEC" gives 0, 1, 2 and "Aw" gives 3). Finally come a bare root, a
// byte order mark, a Latin-1 byte widened to two UTF-8 bytes, and a repeated key.
INSTANTIATE_TEST_SUITE_P(
    Forms, PlistXmlAccepts,
    ::testing::Values(
        AcceptedCase{
            "EntitiesCdataAndComments",
            document(
                "<string>&lt;&amp;&gt;&quot;&apos;&#233;&#x1F600;<![CDATA[<raw>]]>a<!-- gone -->b</string>"),
            "<&>\"'\xC3\xA9\xF0\x9F\x98\x80<raw>ab"},
        AcceptedCase{"WhiteSpaceKeptInStrings", document("<string>\n  two lines \n</string>"),
                     "\n  two lines \n"},
        AcceptedCase{"EmptyElements", document("<array><string/><dict/><array/><data/></array>"),
                     Array{"", Dictionary{}, Array{}, Data{}}},
        AcceptedCase{"NumbersWithSpaceAndSign",
                     document("<array><integer> +42 </integer><integer>-9223372036854775808</integer>"
                              "<integer>18446744073709551615</integer><real>1e3</real><real>-.5</real>"
                              "<real>-Infinity</real></array>"),
                     Array{42, std::numeric_limits<std::int64_t>::min(),
                           std::numeric_limits<std::uint64_t>::max(), 1000.0, -0.5,
                           -std::numeric_limits<double>::infinity()}},
        AcceptedCase{"BooleansAndDate",
                     document("<array><true/><false></false><date> 2001-01-02T00:00:01Z </date></array>"),
                     Array{true, false, Date{86401}}},
        AcceptedCase{"Base64WithWhiteSpaceAndNoPadding", document("<data>\n\tAAEC\n\tAw\n</data>"),
                     Data{0, 1, 2, 3}},
        AcceptedCase{"RootWithoutPlistElement", "<?xml version=\"1.0\"?><integer>7</integer>", 7},
        AcceptedCase{"ByteOrderMarkAndLeadingSpace", "\xEF\xBB\xBF \n<plist><true/></plist>", true},
        AcceptedCase{"Latin1Declaration",
                     "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><string>caf\xE9</string></plist>",
                     "caf\xC3\xA9"},
        AcceptedCase{
            "DuplicateKeyKeepsTheLastValue",
            document("<dict><key>a</key><integer>1</integer><key>a</key><integer>2</integer></dict>"),
            Dictionary{{"a", 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A repeated key keeps the place where it first appeared but holds the value from its last
// appearance.
TEST(PlistXmlReader, DuplicateKeyKeepsItsFirstPlace) {
    ParseResult result =
        parse(bytesOf(document("<dict><key>a</key><true/><key>b</key><true/><key>a</key><false/></dict>")));
    ASSERT_TRUE(result) << result.error;
    const Dictionary& dictionary = *result.value->dictionary();
    ASSERT_EQ(dictionary.size(), 2u);
    // entries() exposes insertion order, so index 0 is "a" even though its value came from the
    // third pair.
    EXPECT_EQ(dictionary.entries()[0].first, "a");
    EXPECT_EQ(dictionary.entries()[0].second, Value(false));
}

struct RefusedCase {
    const char* name;
    std::string xml;
};

class PlistXmlRefuses : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(PlistXmlRefuses, ReportsAnError) {
    ParseResult result = parse(bytesOf(GetParam().xml));
    EXPECT_FALSE(result);
    // A refusal has to say why, so a false result with an empty error fails this test.
    EXPECT_FALSE(result.error.empty());
}

// The damaged inputs break structure in several ways: unknown or mismatched elements, keys without
// values, stray text, two roots, nothing at all, or no closing tags. Others break number syntax
// and range (one past uint64 max, one below int64 min) or calendar rules. Base64 cases have a bad
// symbol, data after padding, or five characters, where the last carries only six bits and makes
// no byte. UTF-8 cases have bad and overlong sequences in strings and keys, and a surrogate given
// as a character reference.
INSTANTIATE_TEST_SUITE_P(
    Damaged, PlistXmlRefuses,
    ::testing::Values(RefusedCase{"UnknownElement", document("<dict><key>a</key><blob/></dict>")},
                      RefusedCase{"KeyWithoutValue", document("<dict><key>a</key></dict>")},
                      RefusedCase{"ValueWithoutKey", document("<dict><string>a</string></dict>")},
                      RefusedCase{"TwoKeysInARow", document("<dict><key>a</key><key>b</key><true/></dict>")},
                      RefusedCase{"KeyInArray", document("<array><key>a</key></array>")},
                      RefusedCase{"TextInContainer", document("<array>loose<true/></array>")},
                      RefusedCase{"ElementInString", document("<string>a<true/></string>")},
                      RefusedCase{"TextInBoolean", document("<true>yes</true>")},
                      RefusedCase{"TwoValues", document("<true/><false/>")},
                      RefusedCase{"EmptyPlist", document("")},
                      RefusedCase{"TextBesideRoot", document("junk <true/>")},
                      RefusedCase{"IntegerWithLetters", document("<integer>12a</integer>")},
                      RefusedCase{"EmptyInteger", document("<integer/>")},
                      RefusedCase{"HexInteger", document("<integer>0x10</integer>")},
                      RefusedCase{"IntegerTooLarge", document("<integer>18446744073709551616</integer>")},
                      RefusedCase{"IntegerTooSmall", document("<integer>-9223372036854775809</integer>")},
                      RefusedCase{"BadReal", document("<real>1.5.2</real>")},
                      RefusedCase{"RealOutOfRange", document("<real>1e400</real>")},
                      RefusedCase{"NoSuchDay", document("<date>2001-02-29T00:00:00Z</date>")},
                      RefusedCase{"NoSuchHour", document("<date>2001-01-01T24:00:00Z</date>")},
                      RefusedCase{"DateWithoutZone", document("<date>2001-01-01T00:00:00</date>")},
                      RefusedCase{"YearZero", document("<date>0000-01-01T00:00:00Z</date>")},
                      RefusedCase{"BadBase64", document("<data>AA*B</data>")},
                      RefusedCase{"Base64DataAfterPadding", document("<data>AA==AA==</data>")},
                      RefusedCase{"Base64LoneSymbol", document("<data>AAECA</data>")},
                      RefusedCase{"InvalidUtf8", document("<string>\xC3\x28</string>")},
                      RefusedCase{"OverlongUtf8", document("<string>\xC0\xAF</string>")},
                      RefusedCase{"InvalidUtf8Key", document("<dict><key>\xFF</key><true/></dict>")},
                      RefusedCase{"SurrogateReference", document("<string>&#xD800;</string>")},
                      RefusedCase{"MismatchedTags", document("<array></dict>")},
                      RefusedCase{"Unclosed", "<?xml version=\"1.0\"?><plist><array><true/>"},
                      RefusedCase{"DeclarationOnly", "<?xml version=\"1.0\"?>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlistXmlReader, RefusesEveryTruncation) {
    std::string xml = writeXML(Dictionary{{"list", Array{1, "two", Data{1, 2, 3}}}, {"flag", true}});
    // The writer's output ends with "</plist>" and a newline, so a prefix of xml.size() - 1 bytes
    // is still a complete document; the loop stops one short of it.
    for (std::size_t size = 1; size < xml.size() - 1; ++size) {
        // Each prefix is a view into xml rather than a copy; size 1, for example, gives only "<".
        ParseResult result = parse(bytesOf(std::string_view(xml).substr(0, size)));
        EXPECT_FALSE(result) << "prefix of " << size << " bytes was read";
    }
}

} // namespace
} // namespace plist
