// NSString: UTF-16 counting, encodings, searching, comparing, paths and values.
#include "foundation_test_support.h"

namespace foundation_test {
namespace {

using ns::str;
using ns::toStd;

// Adds nothing beyond the arm64 runtime. ThirtyTwoBitStringTest below covers armv7.
class StringTest : public FoundationTest {};

// "a", U+1F600 (a surrogate pair), "b", U+00E9
const char* const kMixed = "a\xF0\x9F\x98\x80"
                           "b\xC3\xA9";

// kMixed is 4 code points but 5 UTF-16 units: a (1), U+1F600 (2, a surrogate pair), b (1), é (1).
// Every length, index and range below counts those units.
TEST_F(StringTest, LengthsIndicesAndRangesCountUtf16Units) {
    Ref<> s = str(kMixed);
    EXPECT_EQ(send<NSUInteger>(s, "length"), 5u);
    // Indices 1 and 2 are the high and low halves of the pair, answered one at a time.
    EXPECT_EQ(send<unichar>(s, "characterAtIndex:", NSUInteger{1}), 0xD83D);
    EXPECT_EQ(send<unichar>(s, "characterAtIndex:", NSUInteger{2}), 0xDE00);
    EXPECT_EQ(send<unichar>(s, "characterAtIndex:", NSUInteger{4}), 0xE9);

    // Each range goes through substringWithRange:. A null utf8 marks a range that must crash.
    struct Case {
        NSRange range;
        const char* utf8; // nullptr: out of bounds
    } cases[] = {
        {{0, 5}, kMixed},
        {{1, 2}, "\xF0\x9F\x98\x80"},
        {{3, 2}, "b\xC3\xA9"},
        {{5, 0}, ""},
        // Half a pair stays a lone surrogate in the string and reads as U+FFFD in UTF-8.
        {{0, 2}, "a\xEF\xBF\xBD"},
        {{2, 1}, "\xEF\xBF\xBD"},
        {{4, 2}, nullptr},
        {{6, 0}, nullptr},
        {{NSNotFound, 2}, nullptr},
    };
    // {5,0} is an empty range at the end and is valid. {4,2} ends at 6, past length 5. {6,0}
    // starts past the end. NSNotFound as a location is out of bounds.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.range.location) + "," + std::to_string(c.range.length));
        if (!c.utf8) {
            EXPECT_THROW(send<Ref<>>(s, "substringWithRange:", c.range), Crash);
            continue;
        }
        Ref<> sub = send<Ref<>>(s, "substringWithRange:", c.range);
        // The length equals the range length even when a pair is split, because the half stays in
        // the string as one unit.
        EXPECT_EQ(send<NSUInteger>(sub, "length"), c.range.length);
        EXPECT_STREQ(send<const char*>(sub, "UTF8String"), c.utf8);
    }
    // Index 3 is just after the pair, so both sides keep whole characters.
    EXPECT_EQ(toStd(send<Ref<>>(s, "substringFromIndex:", NSUInteger{3})), "b\xC3\xA9");
    EXPECT_EQ(toStd(send<Ref<>>(s, "substringToIndex:", NSUInteger{3})), "a\xF0\x9F\x98\x80");
    // 6 is past length 5. Index 5 itself would give an empty string.
    EXPECT_THROW(send<Ref<>>(s, "substringFromIndex:", NSUInteger{6}), Crash);
    // characterAtIndex: needs an index below the length, so 5 crashes.
    EXPECT_THROW(send<unichar>(s, "characterAtIndex:", NSUInteger{5}), Crash);
}

// Both entry points, initWithData:encoding: and stringWithUTF8String:, must refuse exactly the
// invalid byte sequences.
TEST_F(StringTest, MalformedUtf8IsRefusedOnTheWayIn) {
    struct Case {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"plain", true},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true}, // é € 😀
        {"\xEF\xBB\xBFwith mark", true},                // a byte-order mark is dropped
        {"\xC3", false},                                // truncated
        {"\xC0\xAF", false},                            // overlong "/"
        {"\xED\xA0\x80", false},                        // an encoded surrogate
        {"\xF4\x90\x80\x80", false},                    // above U+10FFFF
        {"ok\xFFok", false},
    };
    Class nsString = objc_getClass("NSString");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        Ref<> viaData = send<Ref<>>(send<Ref<>>(nsString, "alloc"),
                                    "initWithData:encoding:", ns::data(c.bytes), NSUTF8StringEncoding);
        EXPECT_EQ(viaData != nullptr, c.valid);
        // stringWithUTF8String: reads a C string that ends at the first zero byte, so any case
        // containing one is checked only through data.
        if (c.bytes.find('\0') == std::string::npos) {
            Ref<> viaCString = send<Ref<>>(nsString, "stringWithUTF8String:", c.bytes.c_str());
            EXPECT_EQ(viaCString != nullptr, c.valid);
        }
    }
    // ASCII refuses bytes above 0x7F; Latin-1 takes every byte.
    Ref<> latin = send<Ref<>>(send<Ref<>>(nsString, "alloc"), "initWithData:encoding:", ns::data("caf\xE9"),
                              NSISOLatin1StringEncoding);
    // In Latin-1 the byte E9 is U+00E9, which comes out as its two-byte UTF-8 form.
    EXPECT_EQ(toStd(latin), "caf\xC3\xA9");
    EXPECT_EQ(send<Ref<>>(send<Ref<>>(nsString, "alloc"), "initWithData:encoding:", ns::data("caf\xE9"),
                          NSASCIIStringEncoding),
              nullptr);
    // The C++ side is lenient: what it cannot read becomes U+FFFD.
    EXPECT_EQ(toStd(str(std::string_view("a\xFF"
                                         "b"))),
              "a\xEF\xBF\xBD"
              "b");
}

// s is café followed by a space and U+1F600: 7 UTF-16 units, with the emoji's pair at indices 5
// and 6.
TEST_F(StringTest, EncodingsOnTheWayOut) {
    Ref<> s = str("caf\xC3\xA9 \xF0\x9F\x98\x80");
    auto bytesOf = [](const Ref<>& data) {
        auto b = ns::bytes(data);
        return std::string(b.begin(), b.end());
    };
    EXPECT_EQ(bytesOf(send<Ref<>>(s, "dataUsingEncoding:", NSUTF8StringEncoding)),
              "caf\xC3\xA9 \xF0\x9F\x98\x80");
    // Without lossy conversion, a single character that ASCII cannot hold makes the whole answer
    // nil.
    EXPECT_EQ(send<Ref<>>(s, "dataUsingEncoding:", NSASCIIStringEncoding), nullptr);
    // Lossy ASCII turns é into one ?, and turns the emoji, two UTF-16 units, into one ? as well,
    // giving caf? ?.
    EXPECT_EQ(bytesOf(send<Ref<>>(s, "dataUsingEncoding:allowLossyConversion:", NSASCIIStringEncoding, true)),
              "caf? ?");
    // Big-endian UTF-16 writes each unit high byte first, with no byte-order mark: 00 41 for A,
    // then 00 E9 for é.
    EXPECT_EQ(bytesOf(send<Ref<>>(str("A\xC3\xA9"), "dataUsingEncoding:", NSUTF16BigEndianStringEncoding)),
              std::string("\0A\0\xE9", 4));
    // A lone surrogate (half of the emoji) is written as U+FFFD rather than failing.
    Ref<> half = send<Ref<>>(s, "substringToIndex:", NSUInteger{6});
    EXPECT_EQ(bytesOf(send<Ref<>>(half, "dataUsingEncoding:", NSUTF8StringEncoding)),
              "caf\xC3\xA9 \xEF\xBF\xBD");
}

// Options are bit flags. An answer is a range in UTF-16 units, or {NSNotFound, 0} when nothing
// matches. Backwards search finds the last match. Anchored search requires the match at the start,
// or at the end when combined with backwards. An empty needle is never found.
TEST_F(StringTest, SearchingLiterallyAndWithoutRegardToCase) {
    struct Case {
        const char* text;
        const char* needle;
        NSStringCompareOptions options;
        NSRange expected;
    } cases[] = {
        {"Hello World", "World", 0, {6, 5}},
        {"Hello World", "WORLD", 0, {NSNotFound, 0}},
        {"Hello World", "WORLD", NSCaseInsensitiveSearch, {6, 5}},
        {"\xC3\x84RGER \xC3\xBC"
         "ber",
         "\xC3\xA4rger \xC3\x9C"
         "BER",
         NSCaseInsensitiveSearch,
         {0, 10}},                                                                         // ÄRGER über
        {"x\xCE\xA3y", "\xCF\x83", NSCaseInsensitiveSearch, {1, 1}},                       // Σ / σ
        {"\xD0\x9C\xD0\x98\xD0\xA0", "\xD0\xB8\xD1\x80", NSCaseInsensitiveSearch, {1, 2}}, // МИР / ир
        {"Stra\xC3\x9F"
         "e",
         "STRASSE",
         NSCaseInsensitiveSearch,
         {0, 6}},                                           // ß matches ss
        {"\xC3\x9F", "s", NSCaseInsensitiveSearch, {0, 1}}, // a match inside ß
        {"a\xF0\x90\x90\x80"
         "b",
         "\xF0\x90\x90\xA8",
         NSCaseInsensitiveSearch,
         {1, 2}}, // Deseret 𐐀 / 𐐨
        {"abcABC", "abc", NSCaseInsensitiveSearch | NSBackwardsSearch, {3, 3}},
        {"abcabc", "abc", NSBackwardsSearch, {3, 3}},
        {"Ab", "a", NSCaseInsensitiveSearch | NSAnchoredSearch, {0, 1}},
        {"Ab", "b", NSCaseInsensitiveSearch | NSAnchoredSearch, {NSNotFound, 0}},
        {"Ab", "B", NSCaseInsensitiveSearch | NSAnchoredSearch | NSBackwardsSearch, {1, 1}},
        {"abc", "", NSCaseInsensitiveSearch, {NSNotFound, 0}},
        {"", "a", 0, {NSNotFound, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.needle);
        // Caseless matching folds beyond ASCII. Straße matches STRASSE, yet the range reports 6,
        // the length in the text searched. A lone s matching inside ß reports the whole ß, {0, 1}.
        EXPECT_EQ(send<NSRange>(str(c.text), "rangeOfString:options:", str(c.needle), c.options), c.expected);
    }
    // A search limited to a range reports ranges of the whole string.
    EXPECT_EQ(send<NSRange>(str("abcabc"), "rangeOfString:options:range:", str("ABC"),
                            NSCaseInsensitiveSearch, NSMakeRange(1, 5)),
              NSMakeRange(3, 3));
    // A nil search string crashes instead of answering not found.
    EXPECT_THROW(send<NSRange>(str("abc"), "rangeOfString:", static_cast<id>(nullptr)), Crash);
    // containsString: came with iOS 8: this platform does not answer it.
    EXPECT_FALSE(objc_responds(str("abc"), sel_registerName("containsString:")));
}

// In the literal column, each result follows the first differing unit: a (0x61) is above B (0x42),
// so a vs B descends, while ignoring case a sorts before b.
TEST_F(StringTest, ComparingAndCaseMapping) {
    struct Case {
        const char* a;
        const char* b;
        NSComparisonResult literal;
        NSComparisonResult caseless;
    } cases[] = {
        {"abc", "abc", NSOrderedSame, NSOrderedSame},
        {"abc", "ABC", NSOrderedDescending, NSOrderedSame},
        {"a", "B", NSOrderedDescending, NSOrderedAscending},
        {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", NSOrderedDescending, NSOrderedSame}, // été / ÉTÉ
        {"ab", "abc", NSOrderedAscending, NSOrderedAscending},
        {"\xE2\x84\xAA", "k", NSOrderedDescending, NSOrderedSame},   // Kelvin sign
        {"\xE1\xBA\x9E", "ss", NSOrderedDescending, NSOrderedSame},  // capital sharp s
        {"\xC4\xB0", "i", NSOrderedDescending, NSOrderedDescending}, // dotted capital I
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(send<NSComparisonResult>(str(c.a), "compare:", str(c.b)), c.literal);
        EXPECT_EQ(send<NSComparisonResult>(str(c.a), "caseInsensitiveCompare:", str(c.b)), c.caseless);
    }
    // Upper-casing can change the length: ß becomes SS, so Straße (6 units) becomes STRASSE (7),
    // and σ becomes Σ.
    EXPECT_EQ(toStd(send<Ref<>>(str("Stra\xC3\x9F"
                                    "e \xC3\xA9\xCF\x83"),
                                "uppercaseString")),
              "STRASSE \xC3\x89\xCE\xA3");
    EXPECT_EQ(toStd(send<Ref<>>(str("\xC3\x89T\xC3\x89 ABC"), "lowercaseString")), "\xC3\xA9t\xC3\xA9 abc");
    EXPECT_TRUE(send<BOOL>(str("prefix-body"), "hasPrefix:", str("prefix")));
    // An empty prefix answers NO, although every string starts with it.
    EXPECT_FALSE(send<BOOL>(str("prefix-body"), "hasPrefix:", str("")));
    EXPECT_TRUE(send<BOOL>(str("prefix-body"), "hasSuffix:", str("body")));
}

// Equality and hash depend on the characters only, so an immutable string and a mutable one with
// equal text compare equal and hash alike.
TEST_F(StringTest, EqualityAndHashFollowContentAcrossMutability) {
    Ref<> a = str("same");
    Ref<> b = ns::mutableStr("sa");
    send<void>(b, "appendString:", str("me"));
    EXPECT_TRUE(send<BOOL>(a, "isEqual:", b.get()));
    EXPECT_TRUE(send<BOOL>(b, "isEqualToString:", a.get()));
    EXPECT_EQ(send<NSUInteger>(a, "hash"), send<NSUInteger>(b, "hash"));
    EXPECT_FALSE(send<BOOL>(a, "isEqual:", ns::num(1).get()));
    // A copy of a mutable string does not follow later changes.
    Ref<> snapshot = send<Ref<>>(b, "copy");
    send<void>(b, "appendString:", str("!"));
    EXPECT_EQ(toStd(snapshot), "same");
    EXPECT_FALSE(ns::isKind(snapshot, "NSMutableString"));
}

// Each case sends the selector to path, adding the argument when there is one. A null expected
// means the answer must be nil.
TEST_F(StringTest, PathHelpers) {
    struct Case {
        const char* selector;
        const char* path;
        const char* argument; // for the one-argument selectors
        const char* expected; // nullptr: nil
    } cases[] = {
        {"stringByAppendingPathComponent:", "/tmp", "scratch.tiff", "/tmp/scratch.tiff"},
        {"stringByAppendingPathComponent:", "/tmp/", "scratch.tiff", "/tmp/scratch.tiff"},
        {"stringByAppendingPathComponent:", "/", "scratch.tiff", "/scratch.tiff"},
        {"stringByAppendingPathComponent:", "", "scratch.tiff", "scratch.tiff"},
        {"stringByAppendingPathComponent:", "/tmp", "", "/tmp"},
        {"stringByAppendingPathComponent:", "a//b/", "c/", "a/b/c"},
        {"stringByAppendingPathExtension:", "/tmp/scratch", "tiff", "/tmp/scratch.tiff"},
        {"stringByAppendingPathExtension:", "/tmp/", "tiff", "/tmp.tiff"},
        {"stringByAppendingPathExtension:", "", "tiff", nullptr},
        {"lastPathComponent", "/tmp/scratch.tiff", nullptr, "scratch.tiff"},
        {"lastPathComponent", "/tmp/", nullptr, "tmp"},
        {"lastPathComponent", "scratch///", nullptr, "scratch"},
        {"lastPathComponent", "/", nullptr, "/"},
        {"lastPathComponent", "", nullptr, ""},
        {"pathExtension", "/tmp/scratch.tiff", nullptr, "tiff"},
        {"pathExtension", ".scratch.tiff", nullptr, "tiff"},
        {"pathExtension", "/tmp/.profile", nullptr, ""},
        {"pathExtension", "/tmp/scratch", nullptr, ""},
        {"pathExtension", "/tmp/dir.d/", nullptr, "d"},
        {"pathExtension", "name.", nullptr, ""},
        {"stringByDeletingLastPathComponent", "/tmp/scratch.tiff", nullptr, "/tmp"},
        {"stringByDeletingLastPathComponent", "/tmp/lock/", nullptr, "/tmp"},
        {"stringByDeletingLastPathComponent", "/tmp/", nullptr, "/"},
        {"stringByDeletingLastPathComponent", "/", nullptr, "/"},
        {"stringByDeletingLastPathComponent", "scratch.tiff", nullptr, ""},
        {"stringByDeletingPathExtension", "/tmp/scratch.tiff", nullptr, "/tmp/scratch"},
        {"stringByDeletingPathExtension", "/tmp/", nullptr, "/tmp"},
        {"stringByDeletingPathExtension", "scratch.bundle/", nullptr, "scratch"},
        {"stringByDeletingPathExtension", "scratch..tiff", nullptr, "scratch."},
        {"stringByDeletingPathExtension", ".tiff", nullptr, ".tiff"},
        {"stringByDeletingPathExtension", "/", nullptr, "/"},
        // Outside a process the home is the mobile user's.
        {"stringByExpandingTildeInPath", "~/Documents", nullptr, "/var/mobile/Documents"},
        {"stringByExpandingTildeInPath", "~", nullptr, "/var/mobile"},
        {"stringByExpandingTildeInPath", "/abs/~", nullptr, "/abs/~"},
        {"stringByExpandingTildeInPath", "~other/x", nullptr, "~other/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.selector) + " " + c.path);
        // Appending collapses doubled slashes and drops trailing ones, so a//b/ plus c/ gives
        // a/b/c. Appending an extension to an empty path, or taking one from a name ending in a
        // dot, gives nil or an empty extension as the cases say.
        Ref<> result = c.argument ? send<Ref<>>(str(c.path), c.selector, str(c.argument))
                                  : send<Ref<>>(str(c.path), c.selector);
        if (!c.expected) {
            EXPECT_EQ(result, nullptr);
        } else {
            EXPECT_EQ(toStd(result), c.expected);
        }
    }
    // pathComponents keeps the leading slash as a / component and the trailing slash as a final /
    // component.
    std::vector<std::string> parts;
    for (const Ref<>& p : ns::items(send<Ref<>>(str("/var/mobile/"), "pathComponents")))
        parts.push_back(toStd(p));
    EXPECT_EQ(parts, (std::vector<std::string>{"/", "var", "mobile", "/"}));
}

// boolValue skips white space, a sign and leading zeros, then answers YES only for Y, y, T, t or a
// digit 1 to 9. So 0001 and -0009 are YES, while 0.5 stops at the dot and is NO.
TEST_F(StringTest, TruthAndNumbersFromText) {
    struct Case {
        const char* text;
        BOOL boolValue;
        NSInteger integerValue;
        double doubleValue;
    } cases[] = {
        {"YES", YES, 0, 0},
        {"yes", YES, 0, 0},
        {"true", YES, 0, 0},
        {"T", YES, 0, 0},
        {"NO", NO, 0, 0},
        {"false", NO, 0, 0},
        {"", NO, 0, 0},
        {"  \t\n Y", YES, 0, 0},
        {"1", YES, 1, 1},
        {"0", NO, 0, 0},
        {"0001", YES, 1, 1},
        {"-0009", YES, -9, -9},
        {"+5abc", YES, 5, 5},
        {"0.5", NO, 0, 0.5},
        {"9", YES, 9, 9},
        {"  42 apples", YES, 42, 42},
        {"-17", YES, -17, -17},
        {"x1", NO, 0, 0},
        {"7.0.4", YES, 7, 7.0},
        {"1e3", YES, 1, 1000},
        {"-2.5e-1", YES, -2, -0.25},
        {"99999999999999999999", YES, INT64_MAX, 1e20},
        {"-99999999999999999999", YES, INT64_MIN, -1e20},
        {"\xC2\xA0"
         "3",
         YES, 3, 3}, // a no-break space is white space
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Ref<> s = str(c.text);
        EXPECT_EQ(send<BOOL>(s, "boolValue"), c.boolValue);
        // integerValue reads a leading integer and stops at the first other character: 7.0.4 gives
        // 7 and 1e3 gives 1, while doubleValue reads the exponent and gives 1000. Values out of
        // range saturate at INT64_MIN or INT64_MAX.
        EXPECT_EQ(send<NSInteger>(s, "integerValue"), c.integerValue);
        EXPECT_DOUBLE_EQ(send<double>(s, "doubleValue"), c.doubleValue);
    }
    // intValue saturates at INT32_MAX, while longLongValue holds -99999999999 exactly.
    EXPECT_EQ(send<int>(str("99999999999"), "intValue"), INT32_MAX);
    EXPECT_EQ(send<long long>(str("-99999999999"), "longLongValue"), -99999999999LL);
}

// armv7 makes NSInteger 32 bits wide in the runtime under test.
class ThirtyTwoBitStringTest : public FoundationTest {
  protected:
    ThirtyTwoBitStringTest() : FoundationTest(Arch::armv7) {}
};

TEST_F(ThirtyTwoBitStringTest, IntegerValueSaturatesAtThirtyTwoBits) {
    // On this arch integerValue saturates at INT32_MAX, just as intValue does.
    EXPECT_EQ(send<NSInteger>(str("99999999999"), "integerValue"), INT32_MAX);
    EXPECT_EQ(send<NSUInteger>(str("abc"), "length"), 3u);
}

// componentsSeparatedByString: keeps the empty pieces at the ends and between adjacent separators,
// so n separators give n+1 pieces: 3 give 4, 4 give 5, and an empty string gives one empty piece.
TEST_F(StringTest, SplittingReplacingAndPercentEscapes) {
    auto pieces = [](const Ref<>& array) {
        std::vector<std::string> out;
        for (const Ref<>& p : ns::items(array))
            out.push_back(toStd(p));
        return out;
    };
    EXPECT_EQ(pieces(send<Ref<>>(str("a,b,,c"), "componentsSeparatedByString:", str(","))),
              (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(pieces(send<Ref<>>(str(""), "componentsSeparatedByString:", str(","))),
              (std::vector<std::string>{""}));
    EXPECT_EQ(pieces(send<Ref<>>(str("\r\nk1\r\n\r\nk2\r\n"), "componentsSeparatedByString:", str("\r\n"))),
              (std::vector<std::string>{"", "k1", "", "k2", ""}));
    // The result is not scanned again: each - becomes -- once.
    EXPECT_EQ(toStd(send<Ref<>>(str("a-b-c"), "stringByReplacingOccurrencesOfString:withString:", str("-"),
                                str("--"))),
              "a--b--c");
    // Space, quote and % are escaped, and the heart becomes its three UTF-8 bytes, each written as
    // %XX in upper-case hex.
    EXPECT_EQ(toStd(send<Ref<>>(str("I \xE2\x99\xA5 \"it\" 100%"),
                                "stringByAddingPercentEscapesUsingEncoding:", NSUTF8StringEncoding)),
              "I%20%E2%99%A5%20%22it%22%20100%25");
    EXPECT_EQ(toStd(send<Ref<>>(str("a%20b%E2%99%A5"),
                                "stringByReplacingPercentEscapesUsingEncoding:", NSUTF8StringEncoding)),
              "a b\xE2\x99\xA5");
    // é cannot be written in ASCII, so escaping with that encoding answers nil.
    EXPECT_EQ(
        send<Ref<>>(str("\xC3\xA9"), "stringByAddingPercentEscapesUsingEncoding:", NSASCIIStringEncoding),
        nullptr);
}

// A UTF8String buffer handed out earlier must stay readable after later edits.
TEST_F(StringTest, MutableStringEditsKeepUtf8BuffersAlive) {
    Ref<> m = ns::mutableStr("hello");
    const char* before = send<const char*>(m, "UTF8String");
    // hello becomes Jello, then >Jello, and deleting index 5 (the o) leaves >Jell.
    send<void>(m, "replaceCharactersInRange:withString:", NSMakeRange(0, 1), str("J"));
    send<void>(m, "insertString:atIndex:", str(">"), NSUInteger{0});
    send<void>(m, "deleteCharactersInRange:", NSMakeRange(5, 1));
    EXPECT_EQ(toStd(m), ">Jell");
    EXPECT_STREQ(before, "hello"); // still readable after the change
    // Range {4,2} ends at 6, past length 5, so the deletion crashes.
    EXPECT_THROW(send<void>(m, "deleteCharactersInRange:", NSMakeRange(4, 2)), Crash);
    // Caseless L matches both l's within {0,5}, and each becomes l!, so the count is 2.
    EXPECT_EQ(send<NSUInteger>(m, "replaceOccurrencesOfString:withString:options:range:", str("L"), str("l!"),
                               NSCaseInsensitiveSearch, NSMakeRange(0, 5)),
              2u);
    EXPECT_EQ(toStd(m), ">Jel!l!");
}

} // namespace
} // namespace foundation_test
