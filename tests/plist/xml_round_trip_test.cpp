/*
 * Writes Values with writeXML, reads them back with parse() and expects the same Value. The round
 * trip covers every kind, including edge-case strings, integer and real limits, NaN, dates, and
 * data lengths that hit each base64 padding case. Separate tests pin down the exact output layout,
 * data line widths per indent, how dates round, the sign of negative zero, and the replacement of
 * text that XML cannot hold.
 */
#include "plist/reader.hpp"
#include "plist/xml_writer.hpp"
#include "plist_bytes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace plist {
namespace {

using testing::bytesOf;

// Fills size bytes with i * 7 + 3 kept to its low eight bits, so the bytes vary and wrap: i = 0
// gives 3, i = 1 gives 10, and i = 37 gives 262, stored as 6.
Data sequence(std::size_t size) {
    Data data(size);
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return data;
}

struct RoundTripCase {
    const char* name;
    Value value;
};

class PlistXmlRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(PlistXmlRoundTrip, ReadsBackWhatItWrote) {
    const Value& value = GetParam().value;
    std::string xml = writeXML(value);
    ParseResult result = parse(bytesOf(xml));
    // The written XML is printed with any failure, so the text that did not read back can be seen.
    ASSERT_TRUE(result) << result.error << "\n" << xml;
    EXPECT_EQ(result.format, Format::XML);
    // Value treats NaN as equal to itself, which is what lets the NaN case pass here.
    EXPECT_EQ(*result.value, value) << xml;
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// OneByte, TwoBytes and ThreeBytes give base64 with two, one and no padding characters. ManyLines
// and the 100-byte data force line breaks. LeapDay is 365 days of 86400 seconds before Date{0},
// then 59 days on. Nested also carries a key that needs escaping and an empty key.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, PlistXmlRoundTrip,
    ::testing::Values(
        RoundTripCase{"EmptyString", ""}, RoundTripCase{"BlankString", " \t\n "},
        RoundTripCase{"Markup", "a & b < c > d ]]> &amp;"},
        RoundTripCase{"ControlCharacters", "cr\r lf\n tab\t bell\x07 esc\x1b del\x7f"},
        RoundTripCase{"Unicode", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBF"},
        RoundTripCase{"Zero", 0}, RoundTripCase{"MinusOne", -1},
        RoundTripCase{"Int64Min", std::numeric_limits<std::int64_t>::min()},
        RoundTripCase{"Int64Max", std::numeric_limits<std::int64_t>::max()},
        RoundTripCase{"UInt64Max", std::numeric_limits<std::uint64_t>::max()}, RoundTripCase{"Tenth", 0.1},
        RoundTripCase{"WholeReal", 3.0}, RoundTripCase{"Huge", 1e300}, RoundTripCase{"Denormal", 5e-324},
        RoundTripCase{"NegativeReal", -2.5e-10}, RoundTripCase{"PlusInfinity", kInfinity},
        RoundTripCase{"MinusInfinity", -kInfinity},
        RoundTripCase{"NaN", std::numeric_limits<double>::quiet_NaN()}, RoundTripCase{"True", true},
        RoundTripCase{"False", false}, RoundTripCase{"ReferenceDate", Date{0}},
        RoundTripCase{"LeapDay", Date{-31536000.0 + 86400.0 * 59}}, RoundTripCase{"LateDate", Date{2.5e11}},
        RoundTripCase{"EarlyDate", Date{-63113904000.0}}, RoundTripCase{"EmptyData", Data{}},
        RoundTripCase{"OneByte", sequence(1)}, RoundTripCase{"TwoBytes", sequence(2)},
        RoundTripCase{"ThreeBytes", sequence(3)}, RoundTripCase{"ManyLines", sequence(500)},
        RoundTripCase{"EmptyDictionary", Dictionary{}}, RoundTripCase{"EmptyArray", Array{}},
        RoundTripCase{"Nested",
                      Dictionary{{"list", Array{1, "two", 3.5, false, Array{}, Dictionary{}}},
                                 {"inner", Dictionary{{"data", sequence(100)}, {"when", Date{1e9}}}},
                                 {"k<&>", "escaped key"},
                                 {"", "empty key"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlistXmlWriter, WritesThePlatformLayout) {
    // The keys are given out of order and the expected text lists them sorted, so the writer sorts
    // keys rather than keeping insertion order.
    Value value = Dictionary{{"zebra", Array{true, 42}},  {"apple", "a<b"}, {"empty", Array{}},
                             {"bytes", Data{0, 1, 2, 3}}, {"real", 0.5},    {"when", Date{0}}};
    // Nesting adds one tab per level, and base64 lines sit at the same indent as their data tags.
    // An empty array is self-closed, '<' in text becomes an entity, and Date{0} is written as the
    // reference time.
    EXPECT_EQ(writeXML(value), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                               "<plist version=\"1.0\">\n"
                               "<dict>\n"
                               "\t<key>apple</key>\n"
                               "\t<string>a&lt;b</string>\n"
                               "\t<key>bytes</key>\n"
                               "\t<data>\n"
                               "\tAAECAw==\n"
                               "\t</data>\n"
                               "\t<key>empty</key>\n"
                               "\t<array/>\n"
                               "\t<key>real</key>\n"
                               "\t<real>0.5</real>\n"
                               "\t<key>when</key>\n"
                               "\t<date>2001-01-01T00:00:00Z</date>\n"
                               "\t<key>zebra</key>\n"
                               "\t<array>\n"
                               "\t\t<true/>\n"
                               "\t\t<integer>42</integer>\n"
                               "\t</array>\n"
                               "</dict>\n"
                               "</plist>\n");
}

TEST(PlistXmlWriter, BreaksDataIntoLinesByIndentation) {
    // The outer array holds data at indent one, and the inner array's data sits at indent two. 200
    // bytes make 268 base64 characters, which is more than one line at either width.
    std::string xml = writeXML(Array{sequence(200), Array{sequence(200)}});
    // longest[t] holds the widest data line found at t tabs, not counting the tabs themselves.
    std::size_t longest[4] = {};
    std::size_t start = 0;
    while (start < xml.size()) {
        std::size_t end = xml.find('\n', start);
        std::string_view line(xml.data() + start, end - start);
        // An empty line gives npos here, which then fails the tabs < 4 check.
        std::size_t tabs = line.find_first_not_of('\t');
        // Lines without '<' are base64 lines, so tag lines are left out.
        if (line.find('<') == std::string_view::npos && tabs < 4)
            longest[tabs] = std::max(longest[tabs], line.size() - tabs);
        start = end + 1;
    }
    EXPECT_EQ(longest[1], 68u); // 76 columns less one tab of 8
    // Two tabs take 16 columns, leaving 60.
    EXPECT_EQ(longest[2], 60u);
}

TEST(PlistXmlWriter, DatesAreWrittenToTheSecondBelow) {
    struct Case {
        double seconds;
        const char* text;
    };
    // 0.999 rounds down to the reference second, and -0.5 rounds down to the second before it.
    // -978307200 is the distance back to the Unix epoch. 1e20 lies past the last four-digit year,
    // so it is written as that year's final second.
    for (auto [seconds, text] :
         {Case{0.999, "2001-01-01T00:00:00Z"}, Case{-0.5, "2000-12-31T23:59:59Z"},
          Case{-978307200.0, "1970-01-01T00:00:00Z"}, Case{1e20, "9999-12-31T23:59:59Z"}}) {
        std::string xml = writeXML(Date{seconds});
        EXPECT_NE(xml.find(std::string("<date>") + text + "</date>"), std::string::npos) << seconds << "\n"
                                                                                         << xml;
    }
}

TEST(PlistXmlWriter, KeepsTheSignOfNegativeZero) {
    // -0.0 compares equal to 0.0 as a double, so only signbit shows that the sign survived the
    // trip.
    ParseResult result = parse(bytesOf(writeXML(-0.0)));
    ASSERT_TRUE(result) << result.error;
    ASSERT_NE(result.value->real(), nullptr);
    EXPECT_TRUE(std::signbit(*result.value->real()));
}

TEST(PlistXmlWriter, ReplacesWhatXmlCannotCarry) {
    // The length 13 is needed because the literal holds a NUL; built from the pointer alone, the
    // string would stop after "nul".
    std::string text("nul\0 bad\xFF end", 13);
    ParseResult result = parse(bytesOf(writeXML(text)));
    ASSERT_TRUE(result) << result.error;
    // Both the NUL and the byte that is not valid UTF-8 come back as the same three-byte sequence,
    // and the text around them is unchanged.
    EXPECT_EQ(*result.value, Value("nul\xEF\xBF\xBD bad\xEF\xBF\xBD end"));
}

} // namespace
} // namespace plist
