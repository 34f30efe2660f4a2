/*
 * Checks the reader's limits in all three formats: nesting depth, an object count that includes
 * dictionary keys, input size, payload bytes, and refusal of empty input. nestedArrays writes the
 * same chain of one-element arrays as XML, OpenStep text or binary. One parameterized suite then
 * tests the depth limit at, one past and far past the default maxDepth.
 */
#include "binary_plist_builder.hpp"
#include "plist/reader.hpp"
#include "plist_bytes.hpp"

#include <gtest/gtest.h>

namespace plist {
namespace {

using testing::BinaryPlistBuilder;
using testing::bytesOf;

// `depth` arrays, each holding the next; the innermost holds `true`.
std::vector<std::uint8_t> nestedArrays(Format format, std::size_t depth) {
    std::string text;
    switch (format) {
    case Format::XML:
        text = "<?xml version=\"1.0\"?><plist>";
        for (std::size_t i = 0; i < depth; ++i)
            text += "<array>";
        text += "<true/>";
        for (std::size_t i = 0; i < depth; ++i)
            text += "</array>";
        text += "</plist>";
        break;
    case Format::OpenStep:
        // OpenStep has no boolean, so the innermost value is the bare string x, which is why the
        // depth test expects a string there.
        text = std::string(depth, '(') + "x" + std::string(depth, ')');
        break;
    case Format::Binary: {
        BinaryPlistBuilder builder;
        std::size_t inner = builder.boolean(true);
        for (std::size_t i = 0; i < depth; ++i)
            inner = builder.array({inner});
        // Binary bytes come straight from the builder; the two text forms fall through to the
        // conversion below.
        return builder.build(inner);
    }
    }
    return {text.begin(), text.end()};
}

class PlistNesting : public ::testing::TestWithParam<Format> {};

TEST_P(PlistNesting, ReadsUpToTheDepthLimit) {
    Limits limits;
    std::vector<std::uint8_t> bytes = nestedArrays(GetParam(), limits.maxDepth);
    ParseResult result = parse(bytesOf(bytes), limits);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.format, GetParam());

    const Value* inner = &*result.value;
    // Walks down maxDepth levels, each of which must be a one-element array.
    for (std::size_t i = 0; i < limits.maxDepth; ++i) {
        ASSERT_TRUE(inner->array() && inner->array()->size() == 1u) << "level " << i;
        inner = &inner->array()->front();
    }
    EXPECT_EQ(inner->kind(), GetParam() == Format::OpenStep ? Kind::String : Kind::Boolean);
}

TEST_P(PlistNesting, RefusesOneLevelMore) {
    Limits limits;
    ParseResult result = parse(bytesOf(nestedArrays(GetParam(), limits.maxDepth + 1)), limits);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("nesting"), std::string::npos) << result.error;
}

TEST_P(PlistNesting, RefusesHundredThousandLevelsWithoutRecursing) {
    // 100000 levels must end with the same nesting error as one level over.
    ParseResult result = parse(bytesOf(nestedArrays(GetParam(), 100000)));
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("nesting"), std::string::npos) << result.error;
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, PlistNesting,
                         ::testing::Values(Format::XML, Format::Binary, Format::OpenStep),
                         [](const auto& info) {
                             switch (info.param) {
                             case Format::XML:
                                 return "XML";
                             case Format::Binary:
                                 return "Binary";
                             case Format::OpenStep:
                                 return "OpenStep";
                             }
                             // Not reached for the three listed formats; it gives every path a
                             // return.
                             return "";
                         });

struct ObjectLimitCase {
    const char* name;
    std::string text;
};

class PlistObjectLimit : public ::testing::TestWithParam<ObjectLimitCase> {};

// Each case holds ten objects (keys count as objects), in XML and in the text format.
TEST_P(PlistObjectLimit, CountsEveryValueAndKey) {
    Limits limits;
    limits.maxObjects = 10;
    EXPECT_TRUE(parse(bytesOf(GetParam().text), limits)) << GetParam().text;
    limits.maxObjects = 9;
    ParseResult result = parse(bytesOf(GetParam().text), limits);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("objects"), std::string::npos) << result.error;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PlistObjectLimit,
    ::testing::Values(
        ObjectLimitCase{"XML", "<plist><dict><key>a</key><array><true/><true/><true/><true/><true/></array>"
                               "<key>b</key><false/></dict></plist>"},
        ObjectLimitCase{"OpenStep", "{ a = (1, 2, 3, 4, 5); b = c; }"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlistLimits, RefusesInputLargerThanTheLimit) {
    Limits limits;
    limits.maxInputBytes = 16;
    std::string text = "<plist><string>seventeen+</string></plist>";
    ParseResult result = parse(bytesOf(text), limits);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("larger"), std::string::npos) << result.error;
}

TEST(PlistLimits, CountsPayloadBytesOfStringsKeysAndData) {
    Limits limits;
    limits.maxPayloadBytes = 10;
    // Key "key" plus seven digits is exactly 10 payload bytes; eight digits make 11.
    EXPECT_TRUE(parse(bytesOf("<plist><dict><key>key</key><string>1234567</string></dict></plist>"), limits));
    EXPECT_FALSE(
        parse(bytesOf("<plist><dict><key>key</key><string>12345678</string></dict></plist>"), limits));
    EXPECT_FALSE(parse(bytesOf("<plist><data>AAECAwQFBgcICQo=</data></plist>"), limits)); // 11 bytes
}

TEST(PlistFormats, RefusesEmptyAndBlankInput) {
    EXPECT_FALSE(parse({}));
    EXPECT_FALSE(parse(bytesOf(" \n\t ")));
    // A UTF-8 byte-order mark with nothing after it counts as empty.
    EXPECT_FALSE(parse(bytesOf("\xEF\xBB\xBF")));
}

} // namespace
} // namespace plist
