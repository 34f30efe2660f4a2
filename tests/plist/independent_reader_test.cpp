// What the writer gives for a file must load in an independent reader, Python's plistlib, with
// the values written: control characters XML 1.0 cannot carry, U+0000, non-characters, text
// beyond the Basic Multilingual Plane, extreme numbers and dates, long strings and wide tables.
// Each case also names the form the writer takes (XML whenever XML can carry the value) and is
// read back by the suite's own reader.
#include "plist/reader.hpp"
#include "plist/writer.hpp"
#include "plist_bytes.hpp"
#include "python_plistlib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace plist {
namespace {

using testing::bytesOf;

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kFirstSecond = -63113904000.0; // 0001-01-01T00:00:00Z
constexpr double kLastSecond = 252423993599.0;  // 9999-12-31T23:59:59Z
// XML 1.0 cannot carry ESC, so any value holding it is written in binary; cases prepend it to
// force that form.
const std::string kEscape = "\x1b";

struct Case {
    const char* name;
    Value value;
    Format format;
    std::string python; // the value as plistlib must read it
};

// The same values behind an escape character, which only the binary form carries.
Value inBinary(Array values) {
    // Putting ESC first forces the binary form; inBinaryPython mirrors this in the expected list.
    values.insert(values.begin(), Value(kEscape));
    return Value(std::move(values));
}
std::string inBinaryPython(const std::string& list) {
    // Drops the opening bracket and puts the ESC string first: "[0.1, 3.0]" becomes "['\x1b', 0.1,
    // 3.0]".
    return "['\\x1b', " + list.substr(1);
}

// Values sit on width boundaries: 255/256, 65535/65536, 2^32 - 1/2^32, both signed 64-bit ends,
// and the unsigned maximum, which plistlib must read as 2**64 - 1.
Array integers() {
    return Array{std::numeric_limits<std::int64_t>::min(),
                 -1,
                 0,
                 255,
                 256,
                 65535,
                 65536,
                 std::int64_t{0xFFFFFFFF},
                 std::int64_t{0x100000000},
                 std::numeric_limits<std::int64_t>::max(),
                 std::numeric_limits<std::uint64_t>::max()};
}
const std::string kIntegers =
    "[-2**63, -1, 0, 255, 256, 65535, 65536, 2**32 - 1, 2**32, 2**63 - 1, 2**64 - 1]";

// The list includes the largest and smallest magnitudes, negative zero, both infinities and NaN.
// EXPECT_EQ against the reader's result can pass only if Value equality treats these NaN entries
// as equal.
Array reals() {
    return Array{0.1,        3.0,
                 1e300,      -1.7976931348623157e308,
                 5e-324,     -0.0,
                 -2.5e-10,   kInfinity,
                 -kInfinity, std::numeric_limits<double>::quiet_NaN()};
}
const std::string kReals = "[0.1, 3.0, 1e300, -1.7976931348623157e308, 5e-324, -0.0, -2.5e-10, float('inf'), "
                           "float('-inf'), float('nan')]";

// Whole seconds: XML keeps dates to the second.
Array wholeSecondDates() {
    // -1 is the second before the reference instant 0; the two named constants are the first and
    // last seconds used.
    return Array{Date{0}, Date{-1}, Date{kFirstSecond}, Date{kLastSecond}, Date{-978307200.0}};
}
const std::string kWholeSecondDates =
    "[datetime.datetime(2001, 1, 1), datetime.datetime(2000, 12, 31, 23, 59, 59), datetime.datetime(1, 1, "
    "1), "
    "datetime.datetime(9999, 12, 31, 23, 59, 59), datetime.datetime(1970, 1, 1)]";

// All 256 byte values in order, matching bytes(range(256)).
Data everyByte() {
    Data data(256);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i);
    return data;
}

// Wraps inner in depth one-element arrays; deeplyNestedPython writes the same number of brackets
// around the Python form.
Value deeplyNested(std::size_t depth, Value inner) {
    for (std::size_t i = 0; i < depth; ++i)
        inner = Array{std::move(inner)};
    return inner;
}
std::string deeplyNestedPython(std::size_t depth, const std::string& inner) {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

Dictionary manyKeys(const std::string& prefix) {
    Dictionary dictionary;
    for (int i = 0; i < 20; ++i)
        dictionary.set(prefix + std::to_string(i), i);
    return dictionary;
}

// 300 ESC-prefixed strings force binary, and with the array there are 301 objects, so indices no
// longer fit one byte.
Array manyStrings() {
    Array strings;
    for (int i = 0; i < 300; ++i)
        strings.emplace_back(kEscape + std::to_string(i));
    return strings;
}

// Characters 1 to 31 then 'x': tab, line feed and carriage return alone are carried by XML, so the
// rest force binary.
std::string everyControlCharacter() {
    std::string text;
    for (char c = 1; c < 0x20; ++c)
        text += c;
    return text + "x";
}

// The format column is the writer's expected choice: XML when every string and key passes
// xmlCanCarryText, binary otherwise.
std::vector<Case> cases() {
    return {
        {"TabLineFeedCarriageReturn", "t\tl\nc\r end\r\n", Format::XML, R"('t\tl\nc\r end\r\n')"},
        {"Markup", "a & b < c > ]]> &amp;", Format::XML, "'a & b < c > ]]> &amp;'"},
        {"DeleteAndTheC1Controls", "del\x7f c1\xC2\x80\xC2\x9F", Format::XML, R"('del\x7f c1\x80\x9f')"},
        {"Escape",
         "Esc\x1b"
         "ape",
         Format::Binary, R"('Esc\x1bape')"},
        {"EveryControlCharacter", everyControlCharacter(), Format::Binary,
         "''.join(map(chr, range(1, 32))) + 'x'"},
        {"Nul", std::string("a\0b", 3), Format::Binary, R"('a\x00b')"},
        {"NonCharacters", "\xEF\xBF\xBE \xEF\xBF\xBF", Format::Binary, R"('\ufffe \uffff')"},
        {"BeyondTheBasicPlaneInXml", "\xF0\x9F\x98\x80 \xF0\x9D\x84\x9E caf\xC3\xA9", Format::XML,
         R"('\U0001f600 \U0001d11e caf\xe9')"},
        {"BeyondTheBasicPlaneInBinary", "\x1b\xF0\x9F\x98\x80 caf\xC3\xA9", Format::Binary,
         R"('\x1b\U0001f600 caf\xe9')"},
        {"KeysHoldingControlCharacters", Dictionary{{"k\x1b", 1}, {std::string("n\0l", 3), 2}, {"plain", 3}},
         Format::Binary, R"({'k\x1b': 1, 'n\x00l': 2, 'plain': 3})"},
        {"LongStrings",
         Array{std::string(300, 'a') + kEscape, std::string(70000, 'b'), std::string(40, 'c'),
               std::string(20, 'x') + "\xC3\xA9"},
         Format::Binary, R"(['a' * 300 + '\x1b', 'b' * 70000, 'c' * 40, 'x' * 20 + '\xe9'])"},
        {"IntegersInXml", integers(), Format::XML, kIntegers},
        {"IntegersInBinary", inBinary(integers()), Format::Binary, inBinaryPython(kIntegers)},
        {"RealsInXml", reals(), Format::XML, kReals},
        {"RealsInBinary", inBinary(reals()), Format::Binary, inBinaryPython(kReals)},
        {"DatesInXml", wholeSecondDates(), Format::XML, kWholeSecondDates},
        {"DatesInBinary", inBinary(wholeSecondDates()), Format::Binary, inBinaryPython(kWholeSecondDates)},
        {"FractionsOfASecondInBinary", inBinary(Array{Date{0.75}, Date{-0.25}, Date{kLastSecond + 0.5}}),
         Format::Binary,
         "['\\x1b', datetime.datetime(2001, 1, 1, 0, 0, 0, 750000), "
         "datetime.datetime(2000, 12, 31, 23, 59, 59, 750000), "
         "datetime.datetime(9999, 12, 31, 23, 59, 59, 500000)]"},
        {"DataAndBooleans", Array{everyByte(), Data{}, true, false}, Format::XML,
         "[bytes(range(256)), b'', True, False]"},
        {"DataAndBooleansInBinary", inBinary(Array{everyByte(), Data{}, true, false}), Format::Binary,
         "['\\x1b', bytes(range(256)), b'', True, False]"},
        {"WideDictionaryInBinary", Dictionary{{"many", manyKeys("k")}, {"e", kEscape}}, Format::Binary,
         R"({'many': {'k%d' % i: i for i in range(20)}, 'e': '\x1b'})"},
        {"ThreeHundredObjects", manyStrings(), Format::Binary, R"(['\x1b%d' % i for i in range(300)])"},
        {"DeepNesting", deeplyNested(100, Dictionary{{"e", kEscape}, {"a", Array{}}, {"d", Dictionary{}}}),
         Format::Binary, deeplyNestedPython(100, R"({'e': '\x1b', 'a': [], 'd': {}})")},
    };
}

TEST(PlistWriter, WhatItWritesLoadsInPythonsPlistlibWithTheValuesWritten) {
    std::vector<Case> table = cases();
    std::vector<brimolt::test_support::PlistlibCase> files;
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        // Each case is written, read back by the suite's reader to check format and value, then
        // queued; all files go to plistlibVerdicts in one call.
        std::string bytes = write(c.value);
        ParseResult ours = parse(bytesOf(bytes));
        ASSERT_TRUE(ours) << ours.error;
        EXPECT_EQ(ours.format, c.format);
        EXPECT_EQ(*ours.value, c.value);
        files.push_back({bytes, c.python});
    }
    std::vector<std::string> verdicts = brimolt::test_support::plistlibVerdicts(files);
    // One verdict per case is needed before the loop below indexes them by case position.
    ASSERT_EQ(verdicts.size(), table.size()) << verdicts.front();
    for (std::size_t i = 0; i < table.size(); ++i)
        EXPECT_EQ(verdicts[i], "same") << table[i].name;
}

TEST(PlistWriter, TakesTheBinaryFormOnlyForWhatXmlCannotCarry) {
    struct TextCase {
        std::string text;
        bool carried;
    } texts[] = {
        {"", true},
        {"\t\n\r", true},
        {"\x7f \xC2\x80 \xC2\x9F", true}, // DEL and the C1 controls are allowed in XML 1.0
        {"\xEF\xBF\xBD \xEE\x80\x80", true},
        {"bad \xFF byte", true}, // written as U+FFFD by both writers
        {std::string(1, '\0'), false},
        {"\x01", false},
        {"\x1f", false},
        {"\xEF\xBF\xBE", false},
        {"\xEF\xBF\xBF", false},
    };
    // Invalid UTF-8 still counts as carried, since it is written as U+FFFD. NUL, the C0 controls
    // other than tab, line feed and carriage return, and the two non-characters do not.
    for (const TextCase& c : texts)
        EXPECT_EQ(xmlCanCarryText(c.text), c.carried) << ::testing::PrintToString(c.text);
    // A value is carried when every string and key is, however deep.
    EXPECT_TRUE(xmlCanCarry(Value(Dictionary{{"k", Array{"a", 1, Data{0, 1}}}})));
    // One uncarried string anywhere, nested in an array or used as a key, makes the whole value
    // uncarried.
    EXPECT_FALSE(xmlCanCarry(Value(Dictionary{{"k", Array{"a", Array{"\x02"}}}})));
    EXPECT_FALSE(xmlCanCarry(Value(Dictionary{{"k", 1}, {"\x02", 2}})));
}

} // namespace
} // namespace plist
