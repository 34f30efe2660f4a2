// Adding, finding and replacing methods, and what sends see afterwards, caches filled or not.
#include "runtime_test_support.h"

namespace objc::test {
namespace {

// Base <- Middle <- Leaf; only Base has -value (answering 1).
class RuntimeMethodTable : public RuntimeTest {
  protected:
    // Only Base answers -value at first. The three objects are made once here and reused, so the
    // caches their sends fill persist across a test's steps.
    void SetUp() override {
        base = defineClass("Base");
        middle = defineClass("Middle", base);
        leaf = defineClass("Leaf", middle);
        ASSERT_TRUE(addAnswer(base, "value", 1));
        baseObj = make(base), middleObj = make(middle), leafObj = make(leaf);
    }
    // Sends -value to the Base, Middle and Leaf objects in that order, filling each class's cache
    // along the way.
    std::vector<NSUInteger> answers() {
        return {ask(baseObj, "value"), ask(middleObj, "value"), ask(leafObj, "value")};
    }
    Class classNamed(const std::string& name) { return objc_getClass(name.c_str()); }

    Class base, middle, leaf;
    Ref<> baseObj, middleObj, leafObj;
};

// One parameter row: the class that gets a -value answering 2, whether class_addMethod should
// report success, and the answers expected afterwards.
struct AddCase {
    const char* addTo;
    BOOL added;
    std::vector<NSUInteger> answers; // of Base, Middle, Leaf afterwards
};
void PrintTo(const AddCase& c, std::ostream* os) {
    *os << "class_addMethod to " << c.addTo;
}

class RuntimeClassAddMethod : public RuntimeMethodTable, public ::testing::WithParamInterface<AddCase> {};

// The caches of every class are filled by a send first, so a stale cache would show.
TEST_P(RuntimeClassAddMethod, AddsOnlyWhereTheClassItselfLacksTheMethod) {
    const AddCase& c = GetParam();
    EXPECT_EQ(answers(), (std::vector<NSUInteger>{1, 1, 1}));
    IMP before = method_getImplementation(class_getInstanceMethod(base, sel_registerName("value")));

    EXPECT_EQ(addAnswer(classNamed(c.addTo), "value", 2), c.added);

    EXPECT_EQ(answers(), c.answers);
    EXPECT_EQ(method_getImplementation(class_getInstanceMethod(base, sel_registerName("value"))), before)
        << "the superclass's own method is left alone";
}

INSTANTIATE_TEST_SUITE_P(
    Hierarchy, RuntimeClassAddMethod,
    ::testing::Values(AddCase{"Base", NO, {1, 1, 1}},    // has it itself: never replaced
                      AddCase{"Middle", YES, {1, 2, 2}}, // inherited: overrides for Middle and Leaf
                      AddCase{"Leaf", YES, {1, 1, 2}}),
    [](const auto& info) { return std::string(info.param.addTo); });

// The second add on Middle returns NO and leaves the answer 2 in place, so the answers are 1, 2, 2
// rather than 1, 3, 3.
TEST_F(RuntimeMethodTable, AddingTwiceToTheSameClassKeepsTheFirst) {
    ASSERT_TRUE(addAnswer(middle, "value", 2));
    EXPECT_FALSE(addAnswer(middle, "value", 3));
    EXPECT_EQ(answers(), (std::vector<NSUInteger>{1, 2, 2}));
}

// The add lands on Base, two levels above the class whose miss was recorded, so that record has to
// be dropped for Leaf.
TEST_F(RuntimeMethodTable, AMethodAddedForASelectorNobodyAnsweredIsSeenAfterAFailedSend) {
    EXPECT_THROW(ask(leafObj, "fresh"), Crash); // caches the miss
    EXPECT_FALSE(objc_responds(leafObj, sel_registerName("fresh")));
    ASSERT_TRUE(addAnswer(base, "fresh", 5));
    EXPECT_TRUE(objc_responds(leafObj, sel_registerName("fresh")));
    EXPECT_EQ(ask(leafObj, "fresh"), 5u);
}

TEST_F(RuntimeMethodTable, GetInstanceMethodSearchesSuperclasses) {
    SEL value = sel_registerName("value");
    Method own = class_getInstanceMethod(base, value);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(class_getInstanceMethod(leaf, value), own);
    EXPECT_EQ(method_getName(own), value);
    // The fixture's -value types come from answerTypes, which gives "Q@:" on the default arm64
    // arch.
    EXPECT_STREQ(method_getTypeEncoding(own), "Q@:");
    EXPECT_EQ(class_getInstanceMethod(leaf, sel_registerName("absent")), nullptr);

    ASSERT_TRUE(addAnswer(middle, "value", 2));
    // Once Middle has a -value of its own, look-up from Leaf stops at Middle and no longer returns
    // Base's Method.
    Method middles = class_getInstanceMethod(leaf, value);
    EXPECT_NE(middles, own);
    EXPECT_EQ(middles, class_getInstanceMethod(middle, value));
}

TEST_F(RuntimeMethodTable, SetImplementationReturnsTheReplacedOneAndReachesFilledCaches) {
    Method m = class_getInstanceMethod(base, sel_registerName("value"));
    IMP first = method_getImplementation(m);
    EXPECT_EQ(answers(), (std::vector<NSUInteger>{1, 1, 1}));

    IMP second = answering(2);
    // method_setImplementation hands back the implementation it replaced, so swapping twice
    // restores the first, and every class answers 1, then 2, then 1.
    EXPECT_EQ(method_setImplementation(m, second), first);
    EXPECT_EQ(answers(), (std::vector<NSUInteger>{2, 2, 2}));
    EXPECT_EQ(method_setImplementation(m, first), second);
    EXPECT_EQ(answers(), (std::vector<NSUInteger>{1, 1, 1}));
}

TEST_F(RuntimeMethodTable, ReplaceMethodAddsOrReplacesAndKeepsTheTypesItHas) {
    SEL value = sel_registerName("value");
    IMP first = method_getImplementation(class_getInstanceMethod(base, value));
    // Base already has -value, so its implementation is replaced and the old one is returned; the
    // "v@:" passed in is ignored and the method keeps "Q@:".
    EXPECT_EQ(class_replaceMethod(base, value, answering(2), "v@:"), first);
    EXPECT_STREQ(method_getTypeEncoding(class_getInstanceMethod(base, value)), "Q@:");
    // Leaf has no -value of its own, so the method is added there and nothing is returned. Only
    // Leaf answers 3.
    EXPECT_EQ(class_replaceMethod(leaf, value, answering(3), "Q@:"), nullptr); // added
    EXPECT_EQ(answers(), (std::vector<NSUInteger>{2, 2, 3}));
}

TEST_F(RuntimeMethodTable, GetMethodImplementationAnswersWhatIsInEffectNow) {
    SEL value = sel_registerName("value");
    Method m = class_getInstanceMethod(base, value);
    EXPECT_EQ(class_getMethodImplementation(leaf, value), method_getImplementation(m));

    IMP second = answering(2);
    method_setImplementation(m, second);
    EXPECT_EQ(class_getMethodImplementation(leaf, value), second);

    IMP middles = answering(3);
    class_addMethod(middle, value, middles, "Q@:");
    // Middle's new method now comes first for Leaf, while Base still gives `second`.
    EXPECT_EQ(class_getMethodImplementation(leaf, value), middles);
    EXPECT_EQ(class_getMethodImplementation(base, value), second);
    // Calling the implementation directly, without a send, still gives Middle's 3.
    EXPECT_EQ(imp_call<NSUInteger>(class_getMethodImplementation(leaf, value), leafObj, value), 3u);
}

TEST_F(RuntimeMethodTable, GetMethodImplementationOfAMissingMethodForwardsToTheCrash) {
    SEL absent = sel_registerName("absent:");
    // For a selector that no class answers, the result is the runtime's forwarding implementation
    // rather than nullptr.
    IMP forward = class_getMethodImplementation(leaf, absent);
    ASSERT_NE(forward, nullptr);
    EXPECT_EQ(forward, rt.forwardingImp());
    // The single NSUInteger argument matches the one colon of `absent:`. The call ends in the
    // unrecognized-selector crash.
    EXPECT_EQ(crashOf([&] { imp_call<void>(forward, leafObj, absent, NSUInteger{1}); }),
              "-[Leaf absent:]: unrecognized selector sent to instance");
}

// The implementation a method ends up with comes from a callable carrying its own state.
TEST_F(RuntimeMethodTable, ImplementationsCarryTheirContext) {
    // The log is shared by pointer and `n` lives in the callable, so one counter runs across every
    // receiver and every way of calling.
    auto calls = std::make_shared<std::vector<std::string>>();
    IMP counting = imp_make(
        [calls, n = NSUInteger{0}](id self, SEL sel) mutable {
            calls->push_back(std::string(object_getClassName(self)) + " " + sel_getName(sel));
            return ++n;
        },
        &rt);
    method_setImplementation(class_getInstanceMethod(base, sel_registerName("value")), counting);
    EXPECT_EQ(ask(leafObj, "value"), 1u);
    EXPECT_EQ(ask(baseObj, "value"), 2u);
    // A direct call counts too: the third call gives 3, whatever the receiver's class.
    EXPECT_EQ(imp_call<NSUInteger>(counting, middleObj, sel_registerName("value")), 3u);
    EXPECT_EQ(*calls, (std::vector<std::string>{"Leaf value", "Base value", "Middle value"}));
}

TEST_F(RuntimeMethodTable, ClassesAndMethodsAreFoundByName) {
    EXPECT_EQ(objc_getClass("Leaf"), leaf);
    EXPECT_EQ(objc_getClass("Nowhere"), nullptr);
    // The metaclass found by name is the class's own class.
    EXPECT_EQ(objc_getMetaClass("Leaf"), object_getClass(leaf));
    EXPECT_EQ(class_getSuperclass(leaf), middle);
    EXPECT_STREQ(class_getName(leaf), "Leaf");
    EXPECT_EQ(objc_allocateClassPair(base, "Leaf"), nullptr) << "a name is taken once";
    // Selectors are uniqued by their characters, so a string built at run time gives the same SEL.
    EXPECT_EQ(sel_registerName("value"), sel_registerName(std::string("val") + "ue"));
    // Arguments are counted by colons, two in "a:b:".
    EXPECT_EQ(sel_argumentCount(sel_registerName("a:b:")), 2u);
}

} // namespace
} // namespace objc::test
