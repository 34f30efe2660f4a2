/*
 * Drives the binary reader with files assembled by BinaryPlistBuilder, so each case controls the
 * exact objects, widths and trailer fields. Accepted inputs go through parseBuilt and are compared
 * with an expected Value. Refused inputs are checked for a false result, and for a word of the
 * error text where one guard is aimed at. Adders return indices in call order and build reads the
 * whole list, so an object may reference one added after it.
 */
#include "binary_plist_builder.hpp"
#include "plist/reader.hpp"
#include "plist_bytes.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace plist {
namespace {

using testing::BinaryPlistBuilder;
using testing::bytesOf;
using Bytes = BinaryPlistBuilder::Bytes;

// Takes the left vector by value and appends the right one, so test bytes such as eight zeros then
// eight 0xFF can be written inline.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Builds the file with the given root index and parses it, so a case names only its root and the
// options it changes.
ParseResult parseBuilt(const BinaryPlistBuilder& builder, std::size_t root,
                       const BinaryPlistBuilder::Options& options = {}, const Limits& limits = {}) {
    Bytes bytes = builder.build(root, options);
    return parse(bytesOf(bytes), limits);
}

// The add lambda appends the object to a fresh builder and returns the index used as root; the
// name becomes the test name through the instantiation's name lambda.
struct ScalarCase {
    const char* name;
    std::function<std::size_t(BinaryPlistBuilder&)> add;
    Value expected;
};

class PlistBinaryScalars : public ::testing::TestWithParam<ScalarCase> {};

TEST_P(PlistBinaryScalars, ReadsTheRootObject) {
    BinaryPlistBuilder builder;
    std::size_t root = GetParam().add(builder);
    ParseResult result = parseBuilt(builder, root);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.format, Format::Binary);
    EXPECT_EQ(*result.value, GetParam().expected);
}

// Integers are big-endian: {0xFF, 0xFE} is 255 * 256 + 254 = 65534, and four 0xFF bytes give
// 4294967295 rather than -1. Sixteen bytes are read when the value fits a 64-bit range: eight
// zeros then eight 0xFF give the unsigned maximum, and fifteen 0xFF then 0xFE give -2. UTF-16
// comes back as UTF-8, and an unpaired surrogate becomes one replacement character while its
// neighbours are kept.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, PlistBinaryScalars,
    ::testing::Values(
        ScalarCase{"True", [](auto& b) { return b.boolean(true); }, true},
        ScalarCase{"False", [](auto& b) { return b.boolean(false); }, false},
        ScalarCase{"OneByteInteger", [](auto& b) { return b.integerBytes({0xFF}); }, 255},
        ScalarCase{"TwoByteInteger",
                   [](auto& b) {
                       return b.integerBytes({0xFF, 0xFE});
                   },
                   65534},
        ScalarCase{"FourByteIntegerIsUnsigned",
                   [](auto& b) {
                       return b.integerBytes({0xFF, 0xFF, 0xFF, 0xFF});
                   },
                   std::int64_t{0xFFFFFFFF}},
        ScalarCase{"EightByteIntegerIsSigned", [](auto& b) { return b.integer(-2); }, -2},
        ScalarCase{"SixteenByteUnsigned",
                   [](auto& b) { return b.integerBytes(Bytes(8, 0x00) + Bytes(8, 0xFF)); },
                   std::numeric_limits<std::uint64_t>::max()},
        ScalarCase{"SixteenByteNegative",
                   [](auto& b) { return b.integerBytes(Bytes(15, 0xFF) + Bytes{0xFE}); }, -2},
        ScalarCase{"Double", [](auto& b) { return b.real(-1.25e-3); }, -1.25e-3},
        ScalarCase{"Float", [](auto& b) { return b.real32(0.5f); }, 0.5},
        ScalarCase{"Date", [](auto& b) { return b.date(-86400.25); }, Date{-86400.25}},
        ScalarCase{"Data",
                   [](auto& b) {
                       return b.data({0, 1, 0xFF});
                   },
                   Data{0, 1, 0xFF}},
        ScalarCase{"LongData", [](auto& b) { return b.data(Bytes(300, 7)); }, Data(300, 7)},
        ScalarCase{"AsciiString", [](auto& b) { return b.ascii("hello"); }, "hello"},
        ScalarCase{"LongAsciiString", [](auto& b) { return b.ascii(std::string(40, 'x')); },
                   std::string(40, 'x')},
        ScalarCase{"Utf16String", [](auto& b) { return b.utf16(u"caf\u00e9 \u20ac \U0001F600"); },
                   "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        ScalarCase{"LoneHighSurrogateAtEnd", [](auto& b) { return b.utf16(u"a\xD83D"); }, "a\xEF\xBF\xBD"},
        ScalarCase{"LoneLowSurrogate", [](auto& b) { return b.utf16(u"\xDE00z"); }, "\xEF\xBF\xBDz"},
        ScalarCase{"HighSurrogateBeforeLetter", [](auto& b) { return b.utf16(u"\xD83Dz\xD83D\xDE00"); },
                   "\xEF\xBF\xBDz\xF0\x9F\x98\x80"},
        // The platform's strings may hold U+0000, and other writers put such strings in files.
        ScalarCase{"NulInAsciiString", [](auto& b) { return b.ascii(std::string("a\0b", 3)); },
                   std::string("a\0b", 3)},
        ScalarCase{"NulInUtf16String", [](auto& b) { return b.utf16(std::u16string(u"\0caf\u00e9\0", 6)); },
                   std::string("\0caf\xC3\xA9\0", 7)}),
    [](const auto& info) { return std::string(info.param.name); });

// The utf16 object is referenced both as a dictionary value and inside the array, so one index
// appears at two places in the tree.
TEST(PlistBinaryReader, ReadsNestedContainers) {
    BinaryPlistBuilder builder;
    std::size_t name = builder.ascii("name");
    std::size_t list = builder.ascii("list");
    std::size_t value = builder.utf16(u"W\u00e9");
    std::size_t one = builder.integer(1);
    std::size_t inner = builder.array({one, value, builder.dictionary({})});
    std::size_t root = builder.dictionary({{name, value}, {list, inner}});

    ParseResult result = parseBuilt(builder, root);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(*result.value,
              Value(Dictionary{{"name", "W\xC3\xA9"}, {"list", Array{1, "W\xC3\xA9", Dictionary{}}}}));
}

// Forces eight-byte references and offsets although one byte would hold every index, so the wide
// read paths run on an otherwise ordinary file.
TEST(PlistBinaryReader, WideReferencesAndOffsets) {
    BinaryPlistBuilder builder;
    std::size_t text = builder.ascii("x");
    std::size_t root = builder.array({text, text});
    BinaryPlistBuilder::Options options;
    options.referenceWidth = 8;
    options.offsetWidth = 8;
    ParseResult result = parseBuilt(builder, root, options);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(*result.value, Value(Array{"x", "x"}));
}

TEST(PlistBinaryReader, SharedObjectsAreReadAtEachReference) {
    // Writers share equal strings, and the same container may be reached twice without a cycle.
    BinaryPlistBuilder builder;
    std::size_t shared = builder.ascii("same");
    std::size_t pair = builder.array({shared, shared});
    // Object 1 is reached twice and object 0 five times; each reference must give its own copy in
    // the value tree.
    std::size_t root = builder.array({pair, pair, shared});

    ParseResult result = parseBuilt(builder, root);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(*result.value, Value(Array{Array{"same", "same"}, Array{"same", "same"}, "same"}));
}

TEST(PlistBinaryReader, DuplicateKeyKeepsTheLastValue) {
    BinaryPlistBuilder builder;
    std::size_t key = builder.ascii("k");
    // Both pairs use the same key object; only the second value, 2, survives.
    std::size_t root = builder.dictionary({{key, builder.integer(1)}, {key, builder.integer(2)}});
    ParseResult result = parseBuilt(builder, root);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(*result.value, Value(Dictionary{{"k", 2}}));
}

TEST(PlistBinaryReader, RefusesSharedReferenceBombs) {
    // Each array holds the previous one twice: 60 levels in about 200 bytes would be 2^60 objects.
    BinaryPlistBuilder builder;
    // Each pass adds an array referencing the previous object twice, so 60 passes give 61 objects
    // whose tree expands to 2^60 leaves.
    std::size_t level = builder.boolean(true);
    for (int i = 0; i < 60; ++i)
        level = builder.array({level, level});
    Bytes bytes = builder.build(level);
    // With one-byte references and offsets each array is three bytes: 8 header + 181 object + 61
    // table + 32 trailer bytes, about 282, so the refusal cannot come from input size.
    ASSERT_LT(bytes.size(), 400u);
    ParseResult result = parse(bytesOf(bytes));
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("objects"), std::string::npos) << result.error;

    // The same with few objects but a large shared payload: 64 KiB of data referenced 2000 times.
    BinaryPlistBuilder dataBomb;
    // One 65536-byte blob referenced 2000 times would expand to 131072000 bytes from a file just
    // over 64 KiB.
    std::size_t blob = dataBomb.data(Bytes(64 * 1024, 0xAB));
    std::size_t root = dataBomb.array(std::vector<std::size_t>(2000, blob));
    result = parseBuilt(dataBomb, root);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("bytes of strings and data"), std::string::npos) << result.error;
}

TEST(PlistBinaryReader, RefusesCycles) {
    BinaryPlistBuilder self;
    // The array is object 0 and its only reference is 0, itself.
    std::size_t root = self.array({0});
    EXPECT_FALSE(parseBuilt(self, root));

    BinaryPlistBuilder loop; // dictionary -> array -> dictionary
    std::size_t key = loop.ascii("k");
    // Key is object 0, the dictionary 1 and the array added next 2, so the dictionary's value is
    // the array that holds the dictionary.
    std::size_t dictionary = loop.dictionary({{key, 2}});
    loop.array({dictionary});
    ParseResult result = parseBuilt(loop, dictionary);
    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("contains itself"), std::string::npos) << result.error;
}

struct DamageCase {
    const char* name;
    std::function<Bytes()> build;
};

class PlistBinaryRefuses : public ::testing::TestWithParam<DamageCase> {};

TEST_P(PlistBinaryRefuses, ReportsAnError) {
    Bytes bytes = GetParam().build();
    ParseResult result = parse(bytesOf(bytes));
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
}

// A valid list of a string and an integer, built with the options a case changes.
Bytes smallList(const std::function<void(BinaryPlistBuilder::Options&)>& damage) {
    BinaryPlistBuilder builder;
    // The root array is object 0 and refers to objects 1 and 2, added after it; undamaged, it
    // reads as "a" and 5.
    std::size_t root = builder.array({1, 2});
    builder.ascii("a");
    builder.integer(5);
    BinaryPlistBuilder::Options options;
    // Only options change, so the object bytes stay valid and only widths, trailer fields or
    // chosen table entries are wrong.
    damage(options);
    return builder.build(root, options);
}

// A plist whose root is the one given object.
Bytes single(const Bytes& object) {
    BinaryPlistBuilder builder;
    // The given bytes become object 0 and the root; build still writes the offset table and
    // trailer.
    builder.raw(object);
    return builder.build(0);
}

// The option cases put the object count at 0 or past the three objects, the table offset at 4
// inside the 8-byte header or past the end, the offset width at zero, and the reference width at
// nine. Overrides point object 1 into the header at byte 3 and object 2 at 200, beyond the whole
// file.
INSTANTIATE_TEST_SUITE_P(
    Damaged, PlistBinaryRefuses,
    ::testing::Values(
        DamageCase{"ReferenceOutOfRange",
                   [] {
                       BinaryPlistBuilder b;
                       // The integer is evaluated first as object 0 and the array becomes object
                       // 1, so reference 9 names no object.
                       return b.build(b.array({b.integer(1), 9}));
                   }},
        DamageCase{"RootOutOfRange",
                   [] {
                       BinaryPlistBuilder b;
                       b.integer(1);
                       // Only object 0 exists, so root 1 is outside the offset table.
                       return b.build(1);
                   }},
        DamageCase{"NoObjects", [] { return smallList([](auto& o) { o.objectCount = 0; }); }},
        DamageCase{"ObjectCountPastTable", [] { return smallList([](auto& o) { o.objectCount = 1000; }); }},
        DamageCase{"HugeObjectCount",
                   [] { return smallList([](auto& o) { o.objectCount = ~std::uint64_t{0}; }); }},
        DamageCase{"TableInHeader", [] { return smallList([](auto& o) { o.tableOffset = 4; }); }},
        DamageCase{"TablePastEnd", [] { return smallList([](auto& o) { o.tableOffset = 1u << 20; }); }},
        DamageCase{"ZeroOffsetWidth", [] { return smallList([](auto& o) { o.offsetWidth = 0; }); }},
        DamageCase{"NineByteReferences", [] { return smallList([](auto& o) { o.referenceWidth = 9; }); }},
        DamageCase{"OffsetIntoHeader", [] { return smallList([](auto& o) { o.offsetOverrides[1] = 3; }); }},
        DamageCase{"OffsetPastObjects",
                   [] { return smallList([](auto& o) { o.offsetOverrides[2] = 200; }); }},
        DamageCase{"KeyIsNotAString",
                   [] {
                       BinaryPlistBuilder b;
                       std::size_t one = b.integer(1);
                       // Key and value are the same integer object, so the only flaw is a key that
                       // is not a string.
                       return b.build(b.dictionary({{one, one}}));
                   }},
        DamageCase{"Null", [] { return single({0x00}); }}, DamageCase{"Fill", [] { return single({0x0F}); }},
        DamageCase{"Uid",
                   [] {
                       // Each raw case is one object given byte by byte; build writes a valid
                       // table and trailer, so only the object itself is refused.
                       return single({0x80, 0x01});
                   }},
        DamageCase{"Set",
                   [] {
                       return single({0xC1, 0x00});
                   }},
        DamageCase{"ThirtyTwoByteInteger", [] { return single(Bytes{0x15} + Bytes(32, 0)); }},
        DamageCase{"SixteenByteIntegerTooLarge",
                   [] {
                       // A leading 0x01 then fifteen zeros is 2^120. In the next case eight 0xFF
                       // then eight zeros is -2^64 in two's complement. Both fall outside every
                       // 64-bit range.
                       return single(Bytes{0x14, 0x01} + Bytes(15, 0));
                   }},
        DamageCase{"SixteenByteIntegerTooSmall",
                   [] { return single(Bytes{0x14} + Bytes(8, 0xFF) + Bytes(8, 0)); }},
        DamageCase{"HalfReal",
                   [] {
                       // The marker announces a two-byte real, a width no accepted real case uses.
                       return single({0x21, 0x00, 0x00});
                   }},
        DamageCase{"NotANumberDate",
                   [] {
                       BinaryPlistBuilder b;
                       return b.build(b.date(std::numeric_limits<double>::quiet_NaN()));
                   }},
        DamageCase{"DateBeyondYear9999",
                   [] {
                       BinaryPlistBuilder b;
                       // 1e12 seconds is far past 252423993599, the last second the writer tests
                       // use.
                       return b.build(b.date(1e12));
                   }},
        DamageCase{"EightBitAscii",
                   [] {
                       BinaryPlistBuilder b;
                       // 0xE9 is above 0x7F, a byte an ASCII string object may not hold.
                       return b.build(b.ascii("caf\xE9"));
                   }},
        DamageCase{"StringPastObjects",
                   [] {
                       // The marker's low four bits give a count of 14, but only one character
                       // byte follows.
                       return single({0x5E, 'a'});
                   }},
        DamageCase{"CountPastObjects",
                   [] {
                       // 0x13 announces an eight-byte count, but only one byte comes before the
                       // offset table.
                       return single({0x5F, 0x13, 0x00});
                   }},
        DamageCase{"CountNotAnInteger",
                   [] {
                       // The byte after the marker is a real marker, not an integer, so no count
                       // can be read.
                       return single({0x5F, 0x23, 0x00});
                   }},
        DamageCase{"ArrayPastObjects",
                   [] {
                       // The count is a four-byte 0x7FFFFFFF, over two billion references, while
                       // none follow.
                       return single({0xAF, 0x12, 0x7F, 0xFF, 0xFF, 0xFF});
                   }},
        DamageCase{"OtherVersion",
                   [] {
                       BinaryPlistBuilder b;
                       Bytes bytes = b.build(b.boolean(true));
                       // Byte 7 is the last character of the 'bplist00' header, so the file claims
                       // another version.
                       bytes[7] = '1';
                       return bytes;
                   }},
        DamageCase{"TooShort", [] { return Bytes{'b', 'p', 'l', 'i', 's', 't', '0', '0', 0x09}; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlistBinaryReader, RefusesEveryTruncation) {
    BinaryPlistBuilder builder;
    std::size_t key = builder.ascii("key");
    std::size_t list = builder.array({builder.utf16(u"text"), builder.real(2.5), builder.data({1, 2, 3})});
    Bytes bytes = builder.build(builder.dictionary({{key, list}}));
    // The whole file must read, so each failure below comes from the cut alone.
    ASSERT_TRUE(parse(bytesOf(bytes)));
    // Shorter prefixes than "bplist" are not binary any more ("bpl" is a text-format string).
    for (std::size_t size = 6; size < bytes.size(); ++size) {
        // Cuts from 6 bytes up to one short of the whole file reach into the header, each object,
        // the offset table and the trailer.
        Bytes prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(parse(bytesOf(prefix))) << "prefix of " << size << " bytes was read";
    }
}

} // namespace
} // namespace plist
