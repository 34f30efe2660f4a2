// Runtimes side by side (one per simulated process): classes and their methods never cross,
// and look-ups by name resolve in the runtime current on the thread.
#include "runtime_test_support.h"

#include <thread>

namespace objc::test {
namespace {

// Two runtimes, each with a class "Shared" answering its own value.
class RuntimeSideBySide : public ::testing::Test {
  protected:
    void SetUp() override {
        for (auto* r : {&a, &b}) {
            RuntimeScope scope(r);
            Class cls = objc_allocateClassPair(objc_getClass("NSObject"), "Shared");
            NSUInteger value = r == &a ? 1 : 2;
            class_addMethod(cls, sel_registerName("value"), imp_make([value](id, SEL) { return value; }, r),
                            r->is64() ? "Q@:" : "I@:");
            objc_registerClassPair(cls);
        }
    }
    static NSUInteger valueOf(const char* className) {
        return send<NSUInteger>(send<Ref<>>(objc_getClass(className), "new"), "value");
    }
    Runtime a{Arch::arm64}, b{Arch::armv7};
};

TEST_F(RuntimeSideBySide, ByNameLookUpsResolveInTheCurrentRuntime) {
    EXPECT_EQ(objc_getClass("NSObject"), nullptr) << "no runtime is current";
    RuntimeScope inA(&a);
    Class sharedA = objc_getClass("Shared");
    EXPECT_EQ(valueOf("Shared"), 1u);
    {
        RuntimeScope inB(&b);
        EXPECT_NE(objc_getClass("Shared"), sharedA);
        EXPECT_NE(objc_getClass("NSObject"), a.getClass("NSObject"));
        EXPECT_EQ(valueOf("Shared"), 2u);
    }
    EXPECT_EQ(objc_getClass("Shared"), sharedA);
    // Another thread has its own current runtime.
    Class seen = sharedA;
    std::thread([&] {
        seen = objc_getClass("Shared");
        RuntimeScope inB(&b);
        EXPECT_EQ(valueOf("Shared"), 2u);
    }).join();
    EXPECT_EQ(seen, nullptr);
}

TEST_F(RuntimeSideBySide, ClassesAndMethodsAddedInOneNeverShowInAnother) {
    SEL value = sel_registerName("value");
    Class onlyInA;
    {
        RuntimeScope inA(&a);
        onlyInA = objc_allocateClassPair(objc_getClass("Shared"), "OnlyInA");
        objc_registerClassPair(onlyInA);
        class_addMethod(objc_getClass("NSObject"), sel_registerName("extra"), imp_make([](id, SEL) {}, &a),
                        "v@:");
        method_setImplementation(class_getInstanceMethod(objc_getClass("Shared"), value),
                                 imp_make([](id, SEL) { return NSUInteger{10}; }, &a));
        EXPECT_EQ(valueOf("Shared"), 10u);
    }
    RuntimeScope inB(&b);
    EXPECT_EQ(objc_getClass("OnlyInA"), nullptr);
    EXPECT_EQ(valueOf("Shared"), 2u);
    EXPECT_FALSE(class_respondsToSelector(objc_getClass("Shared"), sel_registerName("extra")));
    EXPECT_EQ(b.allClasses().size(), 2u) << "NSObject and Shared";
    EXPECT_EQ(onlyInA->runtime, &a) << "a class belongs to the runtime it was made in";
}

TEST_F(RuntimeSideBySide, EachRuntimeChecksCallsInTheFormsOfItsArch) {
    // "Shared" answers an NSUInteger: "Q" in the 64-bit runtime, "I" in the 32-bit one; the
    // same C++ call fits both.
    EXPECT_STREQ(
        method_getTypeEncoding(class_getInstanceMethod(a.getClass("Shared"), sel_registerName("value"))),
        "Q@:");
    EXPECT_STREQ(
        method_getTypeEncoding(class_getInstanceMethod(b.getClass("Shared"), sel_registerName("value"))),
        "I@:");
    RuntimeScope inB(&b);
    EXPECT_EQ(valueOf("Shared"), 2u);
    EXPECT_THROW(send<unsigned long long>(send<Ref<>>(objc_getClass("Shared"), "new"), "value"), Crash)
        << "a 64-bit integer is a \"Q\" in any arch";
}

} // namespace
} // namespace objc::test
