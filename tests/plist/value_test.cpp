/*
 * Checks the value model behind plist parsing: a Dictionary that keeps insertion order yet
 * compares without regard to it, and a Value whose kinds never compare equal across kinds.
 * Integers are held so the whole uint64 range fits beside the int64 range, with one form for
 * numbers both ranges share. Reals compare so that any NaN equals any other NaN.
 */
#include "plist/value.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace plist {
namespace {

// Collects keys in the order that iterating the dictionary yields them, which these tests treat as
// insertion order.
std::vector<std::string> keysInOrder(const Dictionary& dictionary) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : dictionary)
        keys.push_back(key);
    return keys;
}

TEST(PlistDictionary, KeepsInsertionOrderAndReplacesInPlace) {
    Dictionary dictionary{{"zeta", 1}, {"alpha", 2}, {"mid", 3}};
    // Replacing "alpha" keeps it in second place, while "new" goes to the end, so four keys
    // remain.
    dictionary.set("alpha", "replaced");
    dictionary.set("new", true);

    EXPECT_EQ(keysInOrder(dictionary), (std::vector<std::string>{"zeta", "alpha", "mid", "new"}));
    EXPECT_EQ(*dictionary.find("alpha"), Value("replaced"));
    EXPECT_EQ(dictionary.size(), 4u);
}

TEST(PlistDictionary, EraseKeepsLaterKeysReachable) {
    Dictionary dictionary{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
    // The first erase removes "b" and returns true; the second finds nothing and returns false.
    EXPECT_TRUE(dictionary.erase("b"));
    EXPECT_FALSE(dictionary.erase("b"));

    EXPECT_EQ(keysInOrder(dictionary), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(*dictionary.find("c"), Value(3));
    EXPECT_EQ(*dictionary.find("d"), Value(4));
    // Setting a key that came after the erased one must change that entry, not add a second "c".
    dictionary.set("c", 30);
    EXPECT_EQ(*dictionary.find("c"), Value(30));
    EXPECT_EQ(dictionary.find("b"), nullptr);
}

TEST(PlistDictionary, EqualityIgnoresOrderButNotContents) {
    // a and b hold the same pairs in opposite order.
    Dictionary a{{"x", 1}, {"y", Array{"s", 2.5}}};
    Dictionary b{{"y", Array{"s", 2.5}}, {"x", 1}};
    EXPECT_EQ(a, b);

    // Each of these differs from a in one way: a nested real, a key name, or a missing pair. fewer
    // is compared on both sides, so a subset counts as unequal in either direction.
    Dictionary differentValue{{"x", 1}, {"y", Array{"s", 2.0}}};
    Dictionary differentKey{{"x", 1}, {"z", Array{"s", 2.5}}};
    Dictionary fewer{{"x", 1}};
    EXPECT_NE(a, differentValue);
    EXPECT_NE(a, differentKey);
    EXPECT_NE(a, fewer);
    EXPECT_NE(fewer, a);
}

TEST(PlistValue, BooleansIntegersAndRealsStayDistinct) {
    // Data{1} is one byte of value 1 and Date{1} is one second, so every element could read as
    // "one", yet each equals only itself across the 6 by 6 grid.
    std::vector<Value> values{true, 1, 1.0, "1", Date{1}, Data{1}};
    for (std::size_t i = 0; i < values.size(); ++i)
        for (std::size_t j = 0; j < values.size(); ++j)
            EXPECT_EQ(values[i] == values[j], i == j) << i << " vs " << j;

    EXPECT_EQ(Value(true).kind(), Kind::Boolean);
    EXPECT_EQ(Value(1).kind(), Kind::Integer);
    // An unsigned argument still gives Kind::Integer, and a float gives Kind::Real.
    EXPECT_EQ(Value(1u).kind(), Kind::Integer);
    EXPECT_EQ(Value(1.0f).kind(), Kind::Real);
    EXPECT_EQ(Value("text").kind(), Kind::String);
}

TEST(PlistInteger, HoldsUnsignedValuesAboveInt64) {
    Value largest(std::numeric_limits<std::uint64_t>::max());
    ASSERT_NE(largest.integer(), nullptr);
    EXPECT_TRUE(largest.integer()->isLargeUnsigned());
    // uint64 max has no int64 value, so signedValue gives nullopt while unsignedValue gives the
    // value back whole.
    EXPECT_EQ(largest.integer()->signedValue(), std::nullopt);
    EXPECT_EQ(largest.integer()->unsignedValue(), std::numeric_limits<std::uint64_t>::max());

    // Values both ranges hold have one form, whichever way they were made.
    EXPECT_EQ(Value(std::uint64_t{5}), Value(5));
    EXPECT_FALSE(Value(std::uint64_t{5}).integer()->isLargeUnsigned());
    // -1 has no unsigned value, and it differs from uint64 max even though both share one bit
    // pattern.
    EXPECT_EQ(Value(-1).integer()->unsignedValue(), std::nullopt);
    EXPECT_NE(Value(-1), largest);
}

TEST(PlistValue, NotANumberEqualsItself) {
    Value nan(std::numeric_limits<double>::quiet_NaN());
    // Negating a NaN flips only its sign bit, and the two still compare equal, while NaN stays
    // unequal to 0.0.
    EXPECT_EQ(nan, Value(-std::numeric_limits<double>::quiet_NaN()));
    EXPECT_NE(nan, Value(0.0));
}

} // namespace
} // namespace plist
