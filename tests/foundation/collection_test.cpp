// NSArray, NSDictionary, NSSet and NSIndexPath: bounds, nil, keys by content, copies, descriptions,
// blocks.
#include "foundation_test_support.h"

#include "runtime/block.h"

namespace foundation_test {
namespace {

using ns::str;
using ns::toStd;

// Errors surface as thrown Crash objects, so each misuse can be checked with EXPECT_THROW or
// caught to read its message.
class CollectionTest : public FoundationTest {};

// An index past the end crashes with a message giving the valid range, [0 .. 2] for three items.
// On an empty array, index 0 crashes too, while lastObject gives nil.
TEST_F(CollectionTest, ArrayIndexingAndItsCrashes) {
    Ref<> a = ns::array({"zero", "one", ns::num(2)});
    EXPECT_EQ(ns::count(a), 3u);
    EXPECT_EQ(toStd(ns::at(a, 1)), "one");
    EXPECT_EQ(toStd(send<Ref<>>(a, "firstObject")), "zero");
    EXPECT_EQ(toStd(send<Ref<>>(a, "lastObject")), "2");
    EXPECT_EQ(send<Ref<>>(ns::array(), "lastObject"), nullptr);
    try {
        send<Ref<>>(a, "objectAtIndex:", NSUInteger{3});
        FAIL() << "no crash";
    } catch (const Crash& c) {
        EXPECT_STREQ(c.what(), "*** -[NSArray objectAtIndex:]: index 3 beyond bounds [0 .. 2]");
    }
    EXPECT_THROW(send<Ref<>>(ns::array(), "objectAtIndex:", NSUInteger{0}), Crash);
    // Equality by isEqual:, so an equal string finds an element.
    EXPECT_TRUE(send<BOOL>(a, "containsObject:", str("one").get()));
    // ns::num(2.0) is found at index 2 because it equals the stored 2. A string with no match
    // gives NSNotFound.
    EXPECT_EQ(send<NSUInteger>(a, "indexOfObject:", ns::num(2.0).get()), 2u);
    EXPECT_EQ(send<NSUInteger>(a, "indexOfObject:", str("three").get()), NSNotFound);
    // An immutable array has no mutating methods.
    EXPECT_THROW(send<void>(a, "addObject:", str("x").get()), Crash);
}

// Insertion accepts any index up to the count. After the first insert there are four items, so
// index 4 appends, while index 9 crashes, and so does inserting nil.
TEST_F(CollectionTest, MutableArrayEdits) {
    Ref<> a = ns::mutableArray({"a", "b", "a"});
    send<void>(a, "insertObject:atIndex:", str("start").get(), NSUInteger{0});
    send<void>(a, "insertObject:atIndex:", str("end").get(), NSUInteger{4});
    EXPECT_THROW(send<void>(a, "insertObject:atIndex:", str("x").get(), NSUInteger{9}), Crash);
    EXPECT_THROW(send<void>(a, "addObject:", static_cast<id>(nullptr)), Crash);
    send<void>(a, "removeObject:", str("a").get()); // every equal element
    std::vector<std::string> now;
    for (const Ref<>& item : ns::items(a))
        now.push_back(toStd(item));
    EXPECT_EQ(now, (std::vector<std::string>{"start", "b", "end"}));
    send<void>(a, "removeObjectAtIndex:", NSUInteger{1});
    // After index 1 is removed two items remain, so index 2 is out of range.
    EXPECT_THROW(send<void>(a, "removeObjectAtIndex:", NSUInteger{2}), Crash);
    // copy takes an immutable snapshot. Clearing the mutable array leaves the snapshot's two
    // items, and mutableCopy of the snapshot is mutable again.
    Ref<> frozen = send<Ref<>>(a, "copy");
    send<void>(a, "removeAllObjects");
    EXPECT_EQ(ns::count(a), 0u);
    EXPECT_EQ(ns::count(frozen), 2u);
    EXPECT_FALSE(ns::isKind(frozen, "NSMutableArray"));
    EXPECT_TRUE(ns::isKind(send<Ref<>>(frozen, "mutableCopy"), "NSMutableArray"));
}

// The key is a mutable string changed after it was inserted. The dictionary keeps the copy it
// took, so lookups by the changed content fail. Setting an existing key again replaces the value
// without adding an entry.
TEST_F(CollectionTest, DictionaryKeysCompareByContentAndAreCopied) {
    Ref<> d = ns::mutableDict();
    Ref<> key = ns::mutableStr("na");
    send<void>(key, "appendString:", str("me"));
    send<void>(d, "setObject:forKey:", str("first").get(), key.get());
    send<void>(key, "appendString:", str("!")); // the dictionary copied the key
    EXPECT_EQ(toStd(ns::get(d, "name")), "first");
    EXPECT_EQ(ns::get(d, "name!"), nullptr);
    ns::set(d, "name", "second");
    EXPECT_EQ(ns::count(d), 1u);
    EXPECT_EQ(toStd(ns::get(d, "name")), "second");
    // Numbers as keys: equal values are one key.
    send<void>(d, "setObject:forKey:", str("one").get(), ns::num(1).get());
    // num(1) and num(1.0) are the same key, so the lookup finds "one".
    EXPECT_EQ(toStd(send<Ref<>>(d, "objectForKey:", ns::num(1.0).get())), "one");
    EXPECT_THROW(send<void>(d, "setObject:forKey:", static_cast<id>(nullptr), str("k").get()), Crash);
    EXPECT_THROW(send<void>(d, "setObject:forKey:", str("v").get(), static_cast<id>(nullptr)), Crash);
    send<void>(d, "removeObjectForKey:", str("name").get());
    // Only the number key is left after "name" is removed.
    EXPECT_EQ(ns::count(d), 1u);
    // Keys must be copyable, as on the platform.
    Ref<> plain = send<Ref<>>(send<Ref<>>(objc_getClass("NSObject"), "alloc"), "init");
    EXPECT_THROW(send<void>(d, "setObject:forKey:", str("v").get(), plain.get()), Crash);
}

// Dictionaries compare equal by content, whether mutable or not and whatever the insertion order
// or number form. Keys are enumerated in insertion order: y, x, then z. Arrays compare element by
// element, so a difference in length makes them unequal.
TEST_F(CollectionTest, EqualityOfCollectionsAndInsertionOrder) {
    Ref<> a = ns::dict({{"x", ns::num(1)}, {"y", ns::array({"p", "q"})}});
    Ref<> b = ns::mutableDict({{"y", ns::array({"p", "q"})}, {"x", ns::num(1.0)}});
    EXPECT_TRUE(ns::equal(a, b));
    ns::set(b, "z", "more");
    EXPECT_FALSE(ns::equal(a, b));
    std::vector<std::string> order;
    for (const Ref<>& k : ns::keys(b))
        order.push_back(toStd(k));
    EXPECT_EQ(order, (std::vector<std::string>{"y", "x", "z"}));
    EXPECT_TRUE(ns::equal(ns::array({"p", ns::num(2)}), ns::array({"p", ns::num(2)})));
    EXPECT_FALSE(ns::equal(ns::array({"p"}), ns::array({"p", "p"})));
}

// Keys print sorted. A string with a space is quoted, and é is written as the escape \U00e9, which
// also brings quotes. A nested collection opens on its key's line after extra indent and closes at
// its own depth, and an empty dictionary prints as just its braces.
TEST_F(CollectionTest, DescriptionsSortKeysAndQuote) {
    Ref<> d = ns::dict({{"b", ns::array({ns::num(1), "two words", ns::array({"x"})})},
                        {"a", "caf\xC3\xA9"},
                        {"c", ns::dict()}});
    EXPECT_EQ(toStd(d), "{\n"
                        "    a = \"caf\\U00e9\";\n"
                        "    b =     (\n"
                        "        1,\n"
                        "        \"two words\",\n"
                        "                (\n"
                        "            x\n"
                        "        )\n"
                        "    );\n"
                        "    c =     {\n"
                        "    };\n"
                        "}");
}

// Setting *stop at index 1 ends the enumeration after b, so c is never seen.
TEST_F(CollectionTest, EnumerationBlocksCanStop) {
    Ref<> a = ns::array({"a", "b", "c"});
    std::string seen;
    Ref<> block = block_make([&](id obj, NSUInteger index, bool* stop) {
        seen += toStd(obj) + std::to_string(index);
        if (index == 1)
            *stop = true;
    });
    send<void>(a, "enumerateObjectsUsingBlock:", block.get());
    EXPECT_EQ(seen, "a0b1");

    std::string pairs;
    Ref<> dictBlock =
        block_make([&](id key, id value, bool*) { pairs += toStd(key) + "=" + toStd(value) + ";"; });
    send<void>(ns::dict({{"k", "v"}, {"n", ns::num(3)}}),
               "enumerateKeysAndObjectsUsingBlock:", dictBlock.get());
    // The dictionary block saw its keys in insertion order, k then n.
    EXPECT_EQ(pairs, "k=v;n=3;");
    // The sorted result is checked through its description. componentsJoinedByString: uses each
    // element's description, so the number prints as 1.
    EXPECT_EQ(toStd(send<Ref<>>(ns::array({"b", "a", "c"}),
                                "sortedArrayUsingSelector:", sel_registerName("compare:"))),
              "(\n    a,\n    b,\n    c\n)");
    EXPECT_EQ(toStd(send<Ref<>>(ns::array({"a", ns::num(1)}), "componentsJoinedByString:", str(", ").get())),
              "a, 1");
}

TEST_F(CollectionTest, SetsHoldDistinctObjectsByContent) {
    // 1 and 1.0 are equal numbers, "a" twice one string; nil elements are not kept.
    Ref<> set = send<Ref<>>(objc_getClass("NSSet"),
                            "setWithArray:", ns::array({"a", ns::num(1), str("a"), ns::num(1.0), "b"}).get());
    // The five inputs collapse to three members: "a", 1 and "b".
    EXPECT_EQ(send<NSUInteger>(set, "count"), 3u);
    EXPECT_TRUE(send<BOOL>(set, "containsObject:", str("b").get()));
    EXPECT_FALSE(send<BOOL>(set, "containsObject:", str("c").get()));
    EXPECT_EQ(toStd(send<Ref<>>(set, "member:", ns::num(1).get())), "1");
    Ref<> same =
        send<Ref<>>(objc_getClass("NSSet"), "setWithArray:", ns::array({"b", ns::num(1), "a"}).get());
    // Set equality ignores the order in which members were added.
    EXPECT_TRUE(send<BOOL>(set, "isEqual:", same.get()));
    EXPECT_FALSE(send<BOOL>(
        set, "isEqual:", send<Ref<>>(objc_getClass("NSSet"), "setWithObject:", str("a").get()).get()));
    EXPECT_EQ(send<NSUInteger>(send<Ref<>>(objc_getClass("NSSet"), "set"), "count"), 0u);
}

// compare: goes index by index, and a path that is a prefix of another sorts first, so {1} comes
// before {1, 0}. The helper builds each path by adding one index at a time to a path that holds
// the first index.
TEST_F(CollectionTest, IndexPathsCompareIndexByIndex) {
    auto path = [](std::initializer_list<NSUInteger> indexes) {
        Ref<> p;
        for (NSUInteger i : indexes)
            p = p ? send<Ref<>>(p, "indexPathByAddingIndex:", i)
                  : send<Ref<>>(objc_getClass("NSIndexPath"), "indexPathWithIndex:", i);
        return p;
    };
    EXPECT_EQ(send<NSInteger>(path({0, 2}), "compare:", path({1, 0}).get()), -1);
    EXPECT_EQ(send<NSInteger>(path({1, 0}), "compare:", path({0, 2}).get()), 1);
    EXPECT_EQ(send<NSInteger>(path({1}), "compare:", path({1, 0}).get()), -1);
    EXPECT_EQ(send<NSInteger>(path({1, 0}), "compare:", path({1, 0}).get()), 0);
    EXPECT_TRUE(send<BOOL>(path({3, 4}), "isEqual:", path({3, 4}).get()));
    EXPECT_FALSE(send<BOOL>(path({3, 4}), "isEqual:", path({4, 3}).get()));
    // Equal paths hash equally, and in this case swapping the indexes changes the hash.
    EXPECT_EQ(send<NSUInteger>(path({3, 4}), "hash"), send<NSUInteger>(path({3, 4}), "hash"));
    EXPECT_NE(send<NSUInteger>(path({3, 4}), "hash"), send<NSUInteger>(path({4, 3}), "hash"));
    EXPECT_EQ(send<NSUInteger>(path({3, 4}), "length"), 2u);
    // Positions count from 0, so position 2 lies past a length of 2 and gives NSNotFound.
    EXPECT_EQ(send<NSUInteger>(path({3, 4}), "indexAtPosition:", NSUInteger{1}), 4u);
    EXPECT_EQ(send<NSUInteger>(path({3, 4}), "indexAtPosition:", NSUInteger{2}), NSNotFound);
    EXPECT_EQ(toStd(path({3, 4})), "<NSIndexPath> {length = 2, path = 3 - 4}");
}

} // namespace
} // namespace foundation_test
