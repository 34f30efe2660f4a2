// HookGroup: each replacement reaches only its own original, groups stack, missing classes and
// methods are passed over, and added methods carry the running processor's type string.
#include "common/hook_group.h"

#include "../runtime/runtime_test_support.h"

namespace brimolt::test {
namespace {

using objc::Arch;
using objc::BOOL;
using objc::id;
using objc::NSInteger;
using objc::NSUInteger;
using objc::SEL;

// Host answers -first 1, -second 2 and -third 3: methods of one signature, told apart by value.
class HookGroupTest : public objc::test::RuntimeTest {
  protected:
    // Every test starts from a Host whose three methods answer their own numbers, so a replacement
    // that reaches the wrong original shows up as a wrong sum.
    explicit HookGroupTest(Arch arch = Arch::arm64) : RuntimeTest(arch) {
        host = defineClass("Host");
        addAnswer(host, "first", 1);
        addAnswer(host, "second", 2);
        addAnswer(host, "third", 3);
        obj = make(host);
    }
    // A replacement that adds `amount` to what its original answers.
    static auto adding(NSUInteger amount) {
        // The returned lambda gets the original as its first argument; with amount 10 over
        // -first's answer of 1 it answers 11.
        return
            [amount](auto original, id self, SEL cmd) -> NSUInteger { return original(self, cmd) + amount; };
    }

    objc::Class host;
    objc::Ref<> obj;
};

TEST_F(HookGroupTest, EachReplacementReachesOnlyItsOwnMethodsOriginal) {
    HookGroup group("WHATSOLD");
    group.replace<NSUInteger()>("Host", "first", adding(10));
    group.replace<NSUInteger()>("Host", "second", adding(20));
    group.replace<NSUInteger()>("Host", "third", adding(30));
    HookGroup moved = std::move(group); // a group kept by its library may be moved before it is installed
    moved.install();
    // Each sum names its own original: 1+10, 2+20, 3+30. A replacement wired to a neighbour's
    // original would give 12 or 21 instead.
    EXPECT_EQ(ask(obj, "first"), 11u);
    EXPECT_EQ(ask(obj, "second"), 22u);
    EXPECT_EQ(ask(obj, "third"), 33u);
}

TEST_F(HookGroupTest, GroupsOnOneMethodStackEachCallingItsOwnSlot) {
    HookGroup lower("WHATSOLD"), upper("WHATSNEW");
    lower.replace<NSUInteger()>("Host", "first", adding(10));
    lower.replace<NSUInteger()>("Host", "second", adding(20));
    upper.replace<NSUInteger()>("Host", "first", adding(100));
    // Lower is installed first, so upper's original for -first is lower's replacement: 1 + 10 +
    // 100 = 111. -second, which upper leaves alone, still answers 2 + 20.
    lower.install();
    upper.install();
    EXPECT_EQ(ask(obj, "first"), 111u) << "the later group calls the earlier one's replacement";
    EXPECT_EQ(ask(obj, "second"), 22u);
}

TEST_F(HookGroupTest, AMissingClassOrMethodIsPassedOverAndTheRestInstalled) {
    HookGroup group("WHATSOLD");
    // Three entries cannot be installed: a replace and an add on an absent class, and a selector
    // Host lacks. They come before the one valid entry, so the test shows they do not stop it.
    group.replace<NSUInteger()>("Absent", "first", adding(1000));
    group.add("Absent", "added", [](id, SEL) { return NSUInteger{7}; });
    group.replace<NSUInteger()>("Host", "fourth", adding(1000));
    group.replace<NSUInteger()>("Host", "first", adding(10));
    group.install();
    EXPECT_EQ(ask(obj, "first"), 11u);
    // A replacement of a missing method does not create it, and add does not define a missing
    // class.
    EXPECT_EQ(objc::class_getInstanceMethod(host, objc::sel_registerName("fourth")), nullptr);
    EXPECT_EQ(objc::objc_getClass("Absent"), nullptr);
}

TEST_F(HookGroupTest, ArgumentsAndResultsPassThroughTheOriginal) {
    std::vector<std::string> seen;
    // The original records whether it got an object and answers whether n is positive, so both the
    // changed arguments and the BOOL result can be read back.
    addMethod(host, "take:and:", [&seen](id, SEL, id text, NSInteger n) -> BOOL {
        seen.push_back(text ? "text" : "nil");
        return n > 0;
    });
    HookGroup group("WHATSOLD");
    // The replacement passes nil for the text and negates n before calling the original: -4
    // reaches it as 4 (YES), and 4 reaches it as -4 (NO).
    group.replace<BOOL(id, NSInteger)>("Host",
                                       "take:and:", [](auto original, id self, SEL cmd, id, NSInteger n) {
                                           return original(self, cmd, nullptr, -n);
                                       });
    group.install();
    EXPECT_TRUE(objc::send<BOOL>(obj, "take:and:", obj, NSInteger{-4}));
    EXPECT_FALSE(objc::send<BOOL>(obj, "take:and:", obj, NSInteger{4}));
    // Both calls passed obj as the text, so two "nil" entries show that the replacement's
    // arguments, not the caller's, reached the original.
    EXPECT_EQ(seen, (std::vector<std::string>{"nil", "nil"}));
}

// One processor, with the type strings expected there for -countIn:, -check:against: and
// -dismissed:at:.
struct AddCase {
    Arch arch;
    const char *count, *check, *notice;
};

class AddedMethods : public HookGroupTest, public ::testing::WithParamInterface<AddCase> {
  protected:
    // The runtime is built for the case's processor before the base constructor defines Host.
    AddedMethods() : HookGroupTest(GetParam().arch) {}
    std::string typesOf(const char* selector) {
        objc::Method m = objc::class_getInstanceMethod(host, objc::sel_registerName(selector));
        // An empty string stands for no such method, so an absent method compares unequal to every
        // expected string.
        return m ? objc::method_getTypeEncoding(m) : "";
    }
};

TEST_P(AddedMethods, CarryTheRunningProcessorsTypeStringAndNeverReplace) {
    HookGroup group("WHATSOLD");
    group.add("Host", "countIn:", [](id, SEL, id) -> NSUInteger { return 5; });
    group.add("Host", "check:against:", [](id, SEL, id, id) -> BOOL { return true; });
    group.add("Host", "dismissed:at:", [](id, SEL, id, NSInteger) {});
    // Host already defines -first; this add is expected to leave the class's own method in place.
    group.add("Host", "first", [](id, SEL) -> NSUInteger { return 99; });
    group.install();
    EXPECT_EQ(typesOf("countIn:"), GetParam().count);
    EXPECT_EQ(typesOf("check:against:"), GetParam().check);
    EXPECT_EQ(typesOf("dismissed:at:"), GetParam().notice);
    EXPECT_EQ(objc::send<NSUInteger>(obj, "countIn:", obj), 5u);
    EXPECT_EQ(ask(obj, "first"), 1u) << "the class's own method stays";
}

// NSUInteger, BOOL and NSInteger encode as I, c and i on armv7 and as Q, B and q on arm64. In each
// string @ and : are self and the selector, the first character is the result, and v means no
// result.
INSTANTIATE_TEST_SUITE_P(Processors, AddedMethods,
                         ::testing::Values(AddCase{Arch::armv7, "I@:@", "c@:@@", "v@:@i"},
                                           AddCase{Arch::arm64, "Q@:@", "B@:@@", "v@:@q"}));

} // namespace
} // namespace brimolt::test
