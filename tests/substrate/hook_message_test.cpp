// MSHookMessageEx: replacing a method and handing back the implementation it replaced.
#include "../runtime/runtime_test_support.h"
#include "runtime/runtime_internals.h"
#include "substrate/substrate.h"

namespace objc::test {
namespace {

// Base <- Middle <- Leaf; Base's -value answers 1 and records that it ran.
class SubstrateHook : public RuntimeTest {
  protected:
    // Log lines are collected in logged so that the missing-lookup tests can count them. Middle
    // gets no -value here, so Leaf inherits Base's through it.
    void SetUp() override {
        rt.log = [this](std::string_view line) { logged.emplace_back(line); };
        base = defineClass("Base");
        middle = defineClass("Middle", base);
        leaf = defineClass("Leaf", middle);
        // The comma expression records the run first and then answers 1.
        addMethod(base, "value", [this](id, SEL) { return ran.push_back("Base"), NSUInteger{1}; });
        baseObj = make(base), leafObj = make(leaf);
    }
    // A replacement that records `name`, calls what `slot` holds and adds `amount`.
    IMP hook(const char* name, IMP* slot, NSUInteger amount) {
        // The slot is read through its pointer at each call instead of being captured by value,
        // because MSHookMessageEx fills it only after this replacement has been made. A hook built
        // with amount 10 over Base answers 1 + 10 = 11.
        return imp_make(
            [this, name, slot, amount](id self, SEL sel) {
                ran.push_back(name);
                return imp_call<NSUInteger>(*slot, self, sel) + amount;
            },
            &rt);
    }
    // The record is cleared first, so it holds only the runs of this one send. The answer is left
    // in value.
    std::vector<std::string> ranFor(id obj) {
        ran.clear();
        value = send<NSUInteger>(obj, OBJC_SEL("value"));
        return ran;
    }

    Class base, middle, leaf;
    Ref<> baseObj, leafObj;
    std::vector<std::string> ran, logged;
    NSUInteger value = 0;
};

TEST_F(SubstrateHook, ReplacesTheMethodAndHandsBackThePreviousImplementation) {
    Method m = class_getInstanceMethod(base, sel_registerName("value"));
    IMP original = method_getImplementation(m);
    ranFor(leafObj); // caches filled before the hook

    IMP slot = nullptr;
    IMP replacement = hook("hook", &slot, 10);
    // MSHookMessageEx stores the method's previous implementation in the slot and makes the
    // replacement the method's implementation.
    MSHookMessageEx(base, sel_registerName("value"), replacement, &slot);

    // Traced: the replacement records "hook", calls the slot, which is the original (records
    // "Base" and answers 1), and adds 10, giving 11.
    EXPECT_EQ(slot, original);
    EXPECT_EQ(method_getImplementation(m), replacement);
    EXPECT_EQ(ranFor(baseObj), (std::vector<std::string>{"hook", "Base"}));
    EXPECT_EQ(value, 11u);
    EXPECT_EQ(ranFor(leafObj), (std::vector<std::string>{"hook", "Base"})) << "subclasses see it at once";
    EXPECT_EQ(imp_call<NSUInteger>(slot, baseObj, sel_registerName("value")), 1u)
        << "the slot is the original";
}

// Each slot receives whatever the method held just before its hook, so the second hook wraps the
// first. The later hook runs first, and the answer is 1 + 10 + 100 = 111.
TEST_F(SubstrateHook, HooksStackTheLaterRunningFirst) {
    IMP first = nullptr, second = nullptr;
    MSHookMessageEx(base, sel_registerName("value"), hook("first", &first, 10), &first);
    IMP firstReplacement = method_getImplementation(class_getInstanceMethod(base, sel_registerName("value")));
    MSHookMessageEx(base, sel_registerName("value"), hook("second", &second, 100), &second);
    EXPECT_EQ(second, firstReplacement);
    EXPECT_EQ(ranFor(leafObj), (std::vector<std::string>{"second", "first", "Base"}));
    EXPECT_EQ(value, 111u);
}

TEST_F(SubstrateHook, AnInheritedMethodBecomesTheClassesOwnAndTheSlotFollowsTheSuperclass) {
    SEL sel = sel_registerName("value");
    Method inherited = class_getInstanceMethod(leaf, sel);
    ranFor(leafObj);

    IMP slot = nullptr;
    // Leaf only inherits -value, so hooking it adds a method owned by Leaf with the inherited type
    // string.
    MSHookMessageEx(leaf, sel, hook("hook", &slot, 10), &slot);

    Method own = class_getInstanceMethod(leaf, sel);
    EXPECT_NE(own, inherited);
    EXPECT_EQ(own->owner, leaf);
    EXPECT_STREQ(method_getTypeEncoding(own), method_getTypeEncoding(inherited));
    EXPECT_EQ(class_getInstanceMethod(base, sel), inherited) << "the superclass keeps its method";
    EXPECT_EQ(ranFor(baseObj), std::vector<std::string>{"Base"});
    EXPECT_EQ(ranFor(leafObj), (std::vector<std::string>{"hook", "Base"}));
    EXPECT_EQ(value, 11u);

    // The slot asks the superclass at each call: a later replacement there is seen ...
    IMP two = imp_make([this](id, SEL) { return ran.push_back("Base 2"), NSUInteger{2}; }, &rt);
    // Base's implementation is replaced after the hook was installed. Leaf's hook now reaches the
    // new one: 2 + 10 = 12.
    method_setImplementation(inherited, two);
    EXPECT_EQ(ranFor(leafObj), (std::vector<std::string>{"hook", "Base 2"}));
    EXPECT_EQ(value, 12u);
    // ... and so is a method the class in between gains later.
    addMethod(middle, "value", [this](id, SEL) { return ran.push_back("Middle"), NSUInteger{3}; });
    EXPECT_EQ(ranFor(leafObj), (std::vector<std::string>{"hook", "Middle"}));
    EXPECT_EQ(value, 13u);
}

// Class methods live on the metaclass. Hooking Leaf's metaclass adds the method there, while
// Middle's metaclass still inherits Base's.
TEST_F(SubstrateHook, ClassMethodsAreHookedOnTheMetaclass) {
    addMethod(object_getClass(base), "shared", [](id self, SEL) { return Ref<>(self); });
    IMP slot = nullptr;
    MSHookMessageEx(object_getClass(leaf), sel_registerName("shared"),
                    imp_make([&slot](id self, SEL sel) { return imp_call<Ref<>>(slot, self, sel); }, &rt),
                    &slot);
    // The replacement passes straight through to the inherited class method, which answers its
    // receiver, so the class Leaf itself comes back.
    EXPECT_EQ(send<Ref<>>(leaf, "shared"), leaf);
    EXPECT_EQ(class_getClassMethod(leaf, sel_registerName("shared"))->owner, object_getClass(leaf));
    EXPECT_EQ(class_getClassMethod(middle, sel_registerName("shared"))->owner, object_getClass(base));
}

// The cases are lookups that must fail: a nil class, and selectors that no class in the chain
// answers, with and without an argument colon.
struct MissingCase {
    const char* className; // nullptr: no class at all
    const char* selector;
};
// Lets gtest print a case as its class name, or "nil", followed by the selector.
void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << (c.className ? c.className : "nil") << " " << c.selector;
}

class SubstrateHookMissing : public SubstrateHook, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(SubstrateHookMissing, ChangesNothingLeavesTheSlotAndLogs) {
    const auto& c = GetParam();
    Class cls = c.className ? objc_getClass(c.className) : nullptr;
    SEL sel = sel_registerName(c.selector);
    // Snapshots every class and what each answers for the selector, so any class or method the
    // failed hook adds shows up as a difference.
    std::vector<Class> before = rt.allClasses();
    auto answers = [&] {
        std::vector<IMP> imps;
        for (Class k : before)
            imps.push_back(class_getMethodImplementation(k, sel));
        return imps;
    };
    std::vector<IMP> impsBefore = answers();
    IMP untouched = answering(99);
    // The slot starts out holding a non-null implementation, so a failed hook that cleared it or
    // filled it would show.
    IMP slot = untouched;
    bool ran = false;
    MSHookMessageEx(cls, sel, imp_make([&ran](id, SEL) { return ran = true, NSUInteger{0}; }, &rt), &slot);

    EXPECT_EQ(slot, untouched);
    EXPECT_EQ(rt.allClasses(), before);
    EXPECT_EQ(answers(), impsBefore);
    EXPECT_EQ(ranFor(leafObj), std::vector<std::string>{"Base"});
    EXPECT_FALSE(ran);
    // Exactly one log line is expected, and it must name the selector.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_THAT(logged[0], ::testing::HasSubstr("message not found"));
    EXPECT_THAT(logged[0], ::testing::HasSubstr(c.selector));
}

INSTANTIATE_TEST_SUITE_P(Lookups, SubstrateHookMissing,
                         ::testing::Values(MissingCase{nullptr, "value"}, MissingCase{"Leaf", "absent"},
                                           MissingCase{"Base", "absent:"}),
                         [](const auto& info) {
                             // The index keeps case names unique whatever the class is.
                             return std::string(info.param.className ? info.param.className : "NilClass") +
                                    "_" + std::to_string(info.index);
                         });

// Each runtime has its own class named Base, and lookups go to whichever runtime is in scope. The
// hook on this fixture's Base therefore leaves the other runtime's Base answering 5.
TEST_F(SubstrateHook, AHookInOneRuntimeNeverShowsInAnother) {
    Runtime other(Arch::arm64);
    Class otherBase;
    {
        // The scope makes other the current runtime until the block ends, so the class pair is
        // defined there.
        RuntimeScope scope(&other);
        otherBase = objc_allocateClassPair(objc_getClass("NSObject"), "Base");
        class_addMethod(otherBase, sel_registerName("value"),
                        imp_make([](id, SEL) { return NSUInteger{5}; }, &other), "Q@:");
        objc_registerClassPair(otherBase);
    }
    IMP slot = nullptr;
    MSHookMessageEx(objc_getClass("Base"), sel_registerName("value"), hook("hook", &slot, 10), &slot);
    EXPECT_EQ(ranFor(baseObj), (std::vector<std::string>{"hook", "Base"}));
    // From here to the end of the test, lookups go to other.
    RuntimeScope scope(&other);
    EXPECT_EQ(send<NSUInteger>(send<Ref<>>(objc_getClass("Base"), "new"), "value"), 5u);
    EXPECT_NE(objc_getClass("Base"), base);
}

// The replacement's signature is not checked when it is installed: one that answers an object
// hooks without complaint. The crash comes only when -value is sent and its answer is read as
// NSUInteger, and the slot still calls the original, which answers 1.
TEST_F(SubstrateHook, AReplacementOfTheWrongSignatureCrashesWhenCalledNotWhenInstalled) {
    IMP slot = nullptr;
    MSHookMessageEx(base, sel_registerName("value"), imp_make([](id, SEL) { return Ref<>(); }, &rt), &slot);
    EXPECT_THROW(send<NSUInteger>(baseObj, "value"), Crash);
    EXPECT_EQ(imp_call<NSUInteger>(slot, baseObj, sel_registerName("value")), 1u);
}

} // namespace
} // namespace objc::test
