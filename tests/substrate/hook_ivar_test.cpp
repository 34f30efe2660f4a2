// MSHookIvar: an instance variable by name as a reference, read and written in place in the
// widths of the object's processor; objects by the variable's ownership.
#include "../runtime/runtime_test_support.h"
#include "runtime/class_builder.h"
#include "substrate/substrate.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace objc::test {
namespace {

// Each test runs once per processor kind given as the parameter. The runtime is built for that
// kind before the constructor body defines the classes, so variable widths and type strings follow
// it.
class HookIvar : public RuntimeTest, public ::testing::WithParamInterface<Arch> {
  protected:
    HookIvar() : RuntimeTest(GetParam()) {
        // Base carries one variable of each kind under test. _strong is declared with no ownership
        // argument and, as the tests below show, retains its object, while _weak is declared weak.
        ClassBuilder(rt, "Base", "NSObject")
            .ivar<BOOL>("_flag")
            .ivar<NSInteger>("_offset")
            .ivar<NSUInteger>("_count")
            .ivar<CGFloat>("_radius")
            .ivar<CGRect>("_frame")
            .ivar("_strong")
            .ivar("_weak", "@", IvarOwnership::Weak)
            .build();
        // The object is a Leaf, which adds nothing of its own. Lookups by name must therefore find
        // the variables declared on Base, and the missing-variable crash names Leaf.
        ClassBuilder(rt, "Leaf", "Base").build();
        object = make(objc_getClass("Leaf"));
    }
    // The bytes of a variable as the object holds them.
    template <class Raw> Raw raw(const char* name) {
        // The bytes at the variable's offset are copied instead of cast, so reading them as
        // another type stays defined. The caller picks Raw at the width it expects, for example
        // std::int32_t for NSInteger on armv7.
        Raw value;
        std::memcpy(&value,
                    object_getIvarStorage(object) +
                        ivar_getOffset(class_getInstanceVariable(object_getClass(object), name)),
                    sizeof value);
        return value;
    }
    const char* typesOf(const char* name) {
        return ivar_getTypeEncoding(class_getInstanceVariable(object_getClass(object), name));
    }
    bool is64() const { return rt.is64(); }

    Ref<> object;
};

TEST_P(HookIvar, ScalarsLieInTheProcessorsWidths) {
    MSHookIvar<BOOL>(object, "_flag") = YES;
    MSHookIvar<NSInteger>(object, "_offset") = -3;
    MSHookIvar<NSUInteger>(object, "_count") = 7;
    MSHookIvar<CGFloat>(object, "_radius") = 0.1;
    MSHookIvar<CGRect>(object, "_frame") = CGRectMake(1, 2, 3.5, 4);

    EXPECT_TRUE(MSHookIvar<BOOL>(object, "_flag"));
    EXPECT_EQ(MSHookIvar<NSInteger>(object, "_offset"), -3);
    EXPECT_EQ(MSHookIvar<NSUInteger>(object, "_count"), 7u);
    EXPECT_EQ(MSHookIvar<CGRect>(object, "_frame"), CGRectMake(1, 2, 3.5, 4));
    // YES is stored as the single byte 1.
    EXPECT_EQ(raw<unsigned char>("_flag"), 1);
    // On arm64, CGFloat is a double and NSUInteger an unsigned 64-bit integer, with type strings d
    // and Q. On armv7 they are float and unsigned int, f and I, so 0.1 reads back only as the
    // nearest float.
    if (is64()) {
        EXPECT_STREQ(typesOf("_radius"), "d");
        EXPECT_STREQ(typesOf("_count"), "Q");
        EXPECT_EQ(MSHookIvar<CGFloat>(object, "_radius"), 0.1);
        EXPECT_EQ(raw<double>("_radius"), 0.1);
        EXPECT_EQ(raw<std::int64_t>("_offset"), -3);
    } else {
        EXPECT_STREQ(typesOf("_radius"), "f");
        EXPECT_STREQ(typesOf("_count"), "I");
        EXPECT_EQ(MSHookIvar<CGFloat>(object, "_radius"), CGFloat(0.1f));
        EXPECT_EQ(raw<float>("_radius"), 0.1f);
        EXPECT_EQ(raw<std::int32_t>("_offset"), -3);
        // On armv7 each of CGRect's four fields is a 4-byte float, so the width 3.5 is element 2.
        auto frame = raw<std::array<float, 4>>("_frame");
        EXPECT_EQ(frame[2], 3.5f) << "a CGRect of four floats";
    }

    // One variable assigned to another takes its value; the first keeps its own place.
    MSHookIvar<NSUInteger>(object, "_count") = MSHookIvar<NSUInteger>(object, "_count");
    // The right-hand read happens before the store. On arm64, 0.1 * 2 gives 0.2. On armv7, 0.1f is
    // doubled and then rounded back to float, and the expectation below rebuilds exactly that
    // value.
    MSHookIvar<CGFloat>(object, "_radius") = MSHookIvar<CGFloat>(object, "_radius") * 2;
    EXPECT_EQ(MSHookIvar<NSUInteger>(object, "_count"), 7u);
    EXPECT_EQ(MSHookIvar<CGFloat>(object, "_radius"), is64() ? 0.2 : CGFloat(float(CGFloat(0.1f) * 2)));
}

TEST_P(HookIvar, ObjectsAreHeldAsTheVariableSays) {
    Ref<> held = make(objc_getClass("NSObject"));
    // watch observes held without keeping it alive, so once the local references are dropped it
    // shows whether the variables still keep the object.
    Weak<> watch(held.get());
    MSHookIvar<id>(object, "_strong") = held;
    MSHookIvar<id>(object, "_weak") = held;
    Ref<> read = MSHookIvar<id>(object, "_weak");
    EXPECT_EQ(read, held);
    // Clearing both local strong references leaves the _strong variable as the object's only
    // owner.
    read = nullptr;
    held = nullptr;
    ASSERT_TRUE(watch.lock()) << "the strong variable retains";
    EXPECT_EQ(MSHookIvar<id>(object, "_weak").get(), watch.lock());

    // A variable passes as its object in a message.
    EXPECT_TRUE(
        send<BOOL>(MSHookIvar<id>(object, "_strong"), OBJC_SEL("isEqual:"), MSHookIvar<id>(object, "_weak")));

    // Clearing _strong releases the last owner. The weak variable must then read nil instead of
    // pointing at the freed object.
    MSHookIvar<id>(object, "_strong") = nullptr;
    EXPECT_FALSE(watch.lock()) << "the old object is let go";
    EXPECT_EQ(MSHookIvar<id>(object, "_weak").get(), nullptr) << "a weak variable reads nil once it has gone";
}

// Each misuse ends in a crash whose message names the case: a nil object, a name the class lacks,
// or a type string that differs from the template's. The NSInteger read of _count shows that the
// expected encoding depends on the processor, q on arm64 and i on armv7, so the unsigned variable
// is refused.
TEST_P(HookIvar, ANilObjectAMissingVariableOrAnotherTypeIsTheCrash) {
    EXPECT_THAT(crashOf([&] { (void)BOOL(MSHookIvar<BOOL>(nullptr, "_flag")); }),
                ::testing::HasSubstr("of nil"));
    EXPECT_THAT(crashOf([&] { MSHookIvar<id>(object, "_missing") = object; }),
                ::testing::HasSubstr("-[Leaf]: no instance variable _missing"));
    EXPECT_THAT(crashOf([&] { (void)BOOL(MSHookIvar<BOOL>(object, "_strong")); }),
                ::testing::HasSubstr("instance variable _strong is \"@\""));
    EXPECT_THAT(crashOf([&] { (void)MSHookIvar<id>(object, "_count").get(); }),
                ::testing::HasSubstr("instance variable _count is"));
    EXPECT_THAT(crashOf([&] { (void)NSInteger(MSHookIvar<NSInteger>(object, "_count")); }),
                ::testing::HasSubstr("not \"" + std::string(is64() ? "q" : "i") + "\""));
}

// Every test runs against a 32-bit armv7 runtime and a 64-bit arm64 runtime, and each case is
// named after archName.
INSTANTIATE_TEST_SUITE_P(Arch, HookIvar, ::testing::Values(Arch::armv7, Arch::arm64),
                         [](const auto& info) { return std::string(archName(info.param)); });

} // namespace
} // namespace objc::test
