// NSNumber keeps booleans, integers and reals apart; NSNull and NSValue.
#include "foundation_test_support.h"

namespace foundation_test {
namespace {

// The default fixture is arm64, where word-sized integers are 64 bits. The armv7 fixture below
// checks the 32-bit case.
class NumberTest : public FoundationTest {};

// objCType answers a type code. The cases below expect c for booleans, i for int, q and Q for
// 64-bit signed and unsigned, f for float and d for double.
std::string typeOf(const Ref<>& n) {
    return send<const char*>(n, "objCType");
}

// Each case names a factory and gives the type code it must keep, followed by what boolValue,
// integerValue, doubleValue and the description answer.
TEST_F(NumberTest, KindsAndAccessors) {
    Class cls = objc_getClass("NSNumber");
    struct Case {
        Ref<> number;
        const char* type;
        BOOL boolValue;
        NSInteger integerValue;
        double doubleValue;
        const char* description;
    } cases[] = {
        {send<Ref<>>(cls, "numberWithBool:", true), "c", YES, 1, 1, "1"},
        {send<Ref<>>(cls, "numberWithBool:", false), "c", NO, 0, 0, "0"},
        {send<Ref<>>(cls, "numberWithInt:", -7), "i", YES, -7, -7, "-7"},
        {send<Ref<>>(cls, "numberWithInteger:", NSInteger{1} << 40), "q", YES, NSInteger{1} << 40,
         1099511627776.0, "1099511627776"},
        {send<Ref<>>(cls, "numberWithUnsignedInteger:", NSUInteger{4}), "Q", YES, 4, 4, "4"},
        {send<Ref<>>(cls, "numberWithUnsignedLongLong:", 18446744073709551615ULL), "Q", YES, -1,
         18446744073709551615.0, "18446744073709551615"},
        {send<Ref<>>(cls, "numberWithFloat:", 0.1f), "f", YES, 0, static_cast<double>(0.1f), "0.1"},
        {send<Ref<>>(cls, "numberWithDouble:", 2.75), "d", YES, 2, 2.75, "2.75"},
        {send<Ref<>>(cls, "numberWithDouble:", -0.9), "d", YES, 0, -0.9, "-0.9"},
        {send<Ref<>>(cls, "numberWithDouble:", 0.1 + 0.2), "d", YES, 0, 0.1 + 0.2, "0.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(typeOf(c.number), c.type);
        EXPECT_EQ(send<BOOL>(c.number, "boolValue"), c.boolValue);
        // integerValue truncates reals toward zero: 2.75 gives 2 and -0.9 gives 0. The largest
        // unsigned long long answers -1, its bit pattern read as signed 64-bit.
        EXPECT_EQ(send<NSInteger>(c.number, "integerValue"), c.integerValue);
        EXPECT_DOUBLE_EQ(send<double>(c.number, "doubleValue"), c.doubleValue);
        // Reals print in short form: 0.1 + 0.2 is stored as 0.30000000000000004 yet prints 0.3,
        // and the float 0.1 prints 0.1.
        EXPECT_EQ(ns::toStd(c.number), c.description);
    }
    // -1 read back through unsignedIntegerValue has every bit set.
    EXPECT_EQ(send<NSUInteger>(ns::num(-1), "unsignedIntegerValue"), ~NSUInteger{0});
}

// Pairs that are equal by value must also hash alike, so that they act as one key in dictionaries
// and sets.
TEST_F(NumberTest, EqualityComparesValuesAndHashesAgree) {
    struct Case {
        Ref<> a, b;
        bool equal;
    } cases[] = {
        {ns::num(1), ns::num(1.0), true},
        {ns::num(true), ns::num(1), true},
        {ns::num(2), ns::num(2.5), false},
        {ns::num(NSUInteger{7}), ns::num(7LL), true},
        {ns::num(18446744073709551615ULL), ns::num(-1), false},
        {ns::num(0.5f), ns::num(0.5), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ns::toStd(c.a) + " vs " + ns::toStd(c.b));
        EXPECT_EQ(send<BOOL>(c.a, "isEqual:", c.b.get()), c.equal);
        EXPECT_EQ(send<BOOL>(c.a, "isEqualToNumber:", c.b.get()), c.equal);
        if (c.equal) {
            EXPECT_EQ(send<NSUInteger>(c.a, "hash"), send<NSUInteger>(c.b, "hash"));
        }
    }
    // compare: orders by numeric value across signedness: -1 comes before the largest unsigned
    // value, although both share one 64-bit pattern.
    EXPECT_EQ(send<NSComparisonResult>(ns::num(-1), "compare:", ns::num(18446744073709551615ULL).get()),
              NSOrderedAscending);
    // A number never equals a string, even a string with the same text.
    EXPECT_FALSE(send<BOOL>(ns::num(1), "isEqual:", ns::str("1").get()));
}

TEST_F(NumberTest, NullIsOneInstanceAndValuesKeepGeometry) {
    // NSNull is one shared instance, so identity is enough to recognise it.
    EXPECT_EQ(ns::null().get(), ns::null().get());
    EXPECT_EQ(ns::toStd(ns::null()), "<null>");
    Ref<> v = send<Ref<>>(objc_getClass("NSValue"), "valueWithCGRect:", CGRectMake(1, 2, 320, 480));
    EXPECT_EQ(send<CGRect>(v, "CGRectValue"), CGRectMake(1, 2, 320, 480));
    EXPECT_EQ(ns::toStd(v), "NSRect: {{1, 2}, {320, 480}}");
    // Asking a rect value for a point is a type mismatch, and it crashes instead of reading part
    // of the rect.
    EXPECT_THROW(send<CGPoint>(v, "CGPointValue"), Crash);
}

class ThirtyTwoBitNumberTest : public FoundationTest {
  protected:
    // armv7 makes NSInteger and NSUInteger 32 bits wide in the runtime under test.
    ThirtyTwoBitNumberTest() : FoundationTest(Arch::armv7) {}
};

TEST_F(ThirtyTwoBitNumberTest, WordSizedNumbersFollowTheArch) {
    Class cls = objc_getClass("NSNumber");
    EXPECT_EQ(typeOf(send<Ref<>>(cls, "numberWithInteger:", NSInteger{5})), "i");
    EXPECT_EQ(typeOf(send<Ref<>>(cls, "numberWithUnsignedInteger:", NSUInteger{5})), "I");
    // 2^40 (1099511627776) has all of its low 32 bits zero, and on this arch integerValue answers
    // 0 for it.
    EXPECT_EQ(send<NSInteger>(ns::num(NSInteger{1} << 40), "integerValue"), 0);
}

} // namespace
} // namespace foundation_test
