// Sends written with a selector literal go through a cache of their own, keyed by the
// receiving class's dispatch stamp: every change of methods shows at the next send through a
// filled cache, each C++ signature is checked on its own, and classes of runtimes side by
// side or gone never answer for one another.
#include "runtime_test_support.h"
#include "substrate/substrate.h"

namespace objc::test {
namespace {

// One send written three times: each receiver below gets a cache of its own.
NSUInteger valueThrough(int cache, id receiver) {
    switch (cache) {
    case 0:
        return send<NSUInteger>(receiver, OBJC_SEL("value"));
    case 1:
        return send<NSUInteger>(receiver, OBJC_SEL("value"));
    default:
        return send<NSUInteger>(receiver, OBJC_SEL("value"));
    }
}

// Base <- Middle <- Leaf; only Base has -value (answering 1).
class RuntimeSendCache : public RuntimeTest {
  public:
    using RuntimeTest::addAnswer;
    using RuntimeTest::answering;

    void SetUp() override {
        base = defineClass("Base");
        middle = defineClass("Middle", base);
        leaf = defineClass("Leaf", middle);
        ASSERT_TRUE(addAnswer(base, "value", 1));
        objects[0] = make(base), objects[1] = make(middle), objects[2] = make(leaf);
    }
    std::vector<NSUInteger> answers() {
        return {valueThrough(0, objects[0]), valueThrough(1, objects[1]), valueThrough(2, objects[2])};
    }
    IMP adding(IMP* slot, NSUInteger amount) {
        return imp_make(
            [slot, amount](id self, SEL sel) { return imp_call<NSUInteger>(*slot, self, sel) + amount; },
            &rt);
    }

    Class base, middle, leaf;
    Ref<> objects[3];
    IMP slot = nullptr;
};

struct ChangeCase {
    const char* name;
    void (*change)(RuntimeSendCache&);
    std::vector<NSUInteger> answers; // of Base, Middle, Leaf afterwards
};
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class RuntimeSendCacheChanges : public RuntimeSendCache, public ::testing::WithParamInterface<ChangeCase> {};

// Each cache is filled (twice through, so the second answer comes from it) before the change.
TEST_P(RuntimeSendCacheChanges, TheNextSendThroughAFilledCacheSeesTheChange) {
    ASSERT_EQ(answers(), (std::vector<NSUInteger>{1, 1, 1}));
    ASSERT_EQ(answers(), (std::vector<NSUInteger>{1, 1, 1}));
    GetParam().change(*this);
    EXPECT_EQ(answers(), GetParam().answers);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RuntimeSendCacheChanges,
    ::testing::Values(
        ChangeCase{"ImplementationReplacedInBase",
                   [](RuntimeSendCache& t) {
                       method_setImplementation(class_getInstanceMethod(t.base, sel_registerName("value")),
                                                t.answering(2));
                   },
                   {2, 2, 2}},
        ChangeCase{
            "MethodAddedToMiddle", [](RuntimeSendCache& t) { t.addAnswer(t.middle, "value", 2); }, {1, 2, 2}},
        ChangeCase{
            "MethodAddedToLeaf", [](RuntimeSendCache& t) { t.addAnswer(t.leaf, "value", 2); }, {1, 1, 2}},
        ChangeCase{"BaseHooked",
                   [](RuntimeSendCache& t) {
                       MSHookMessageEx(t.base, sel_registerName("value"), t.adding(&t.slot, 10), &t.slot);
                   },
                   {11, 11, 11}},
        ChangeCase{"InheritedMethodHookedOnMiddle",
                   [](RuntimeSendCache& t) {
                       MSHookMessageEx(t.middle, sel_registerName("value"), t.adding(&t.slot, 10), &t.slot);
                   },
                   {1, 11, 11}},
        ChangeCase{"ClassReplaceMethodOnBase",
                   [](RuntimeSendCache& t) {
                       class_replaceMethod(t.base, sel_registerName("value"), t.answering(3), "Q@:");
                   },
                   {3, 3, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

// One literal sent with two C++ signatures: each call is checked on its own, whatever the
// other left in its cache. `unsigned long long` has the same type string as NSUInteger on
// arm64 ("Q") but is another C++ signature, so the implementation is never called through it.
TEST_F(RuntimeSendCache, EachSignatureOfOneLiteralIsCheckedOnItsOwn) {
    auto value = OBJC_SEL("value");
    id obj = objects[2];
    EXPECT_EQ(send<NSUInteger>(obj, value), 1u);
    EXPECT_EQ(send<NSUInteger>(obj, value), 1u);
    EXPECT_EQ(crashOf([&] { send<double>(obj, value); }),
              "-[Leaf value]: the call does not fit the method's type string (method type \"Q@:\")");
    EXPECT_EQ(crashOf([&] { send<unsigned long long>(obj, value); }),
              "-[Leaf value]: the implementation has another C++ signature (method type \"Q@:\")");
    EXPECT_EQ(send<NSUInteger>(obj, value), 1u);
}

// One send reaching several classes: whichever class its cache holds, each receiver gets its
// own class's answer, also after one of them changes.
TEST_F(RuntimeSendCache, OneSendReachingSeveralClassesAnswersEachItsOwn) {
    ASSERT_TRUE(addAnswer(middle, "value", 2));
    ASSERT_TRUE(addAnswer(leaf, "value", 3));
    for (int round = 0; round < 3; ++round)
        for (int i : {0, 1, 2, 1, 0, 2})
            EXPECT_EQ(valueThrough(0, objects[i]), NSUInteger(i + 1))
                << "round " << round << ", object " << i;
    method_setImplementation(class_getInstanceMethod(middle, sel_registerName("value")), answering(20));
    const NSUInteger after[] = {1, 20, 3};
    for (int i : {0, 1, 2, 1})
        EXPECT_EQ(valueThrough(0, objects[i]), after[i]) << "object " << i;
}

// Runtimes side by side, and runtimes made and destroyed one after the other, each with a
// class of the same name whose -value answers differently, all sent to through the same send.
// A class of a runtime gone may leave its memory to the next runtime's class: the cache must
// never take one for the other.
class RuntimeSendCacheAcrossRuntimes : public ::testing::Test {
  protected:
    static void defineShared(Runtime& r, NSUInteger answer) {
        RuntimeScope scope(&r);
        Class cls = objc_allocateClassPair(objc_getClass("NSObject"), "Shared");
        class_addMethod(cls, sel_registerName("value"), imp_make([answer](id, SEL) { return answer; }, &r),
                        r.is64() ? "Q@:" : "I@:");
        objc_registerClassPair(cls);
    }
    static NSUInteger sharedValue(Runtime& r) {
        RuntimeScope scope(&r);
        Ref<> obj = send<Ref<>>(objc_getClass("Shared"), OBJC_SEL("new"));
        return send<NSUInteger>(obj, OBJC_SEL("value"));
    }
};

TEST_F(RuntimeSendCacheAcrossRuntimes, EachRuntimesClassAnswersForItselfOnly) {
    for (NSUInteger answer = 1; answer <= 4; ++answer) {
        Runtime r(answer % 2 ? Arch::arm64 : Arch::armv7);
        defineShared(r, answer);
        EXPECT_EQ(sharedValue(r), answer);
        EXPECT_EQ(sharedValue(r), answer);
    }
    Runtime a(Arch::arm64), b(Arch::arm64);
    defineShared(a, 10);
    defineShared(b, 20);
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(sharedValue(a), 10u);
        EXPECT_EQ(sharedValue(b), 20u);
    }
}

} // namespace
} // namespace objc::test
