/*
 * Runs one quick check of the runtime on arm64: it registers Foo with twice:, makes an instance
 * through alloc and init, and expects a fitting send to return 42, while a missing selector or a
 * wrong result type throws Crash.
 */
#include "runtime/runtime.h"
#include <gtest/gtest.h>
using namespace objc;
TEST(RuntimeSmoke, SendsAndHooks) {
    Runtime rt(Arch::arm64);
    RuntimeScope scope(&rt);
    Class cls = objc_allocateClassPair(objc_getClass("NSObject"), "Foo");
    objc_registerClassPair(cls);
    class_addMethod(cls, sel_registerName("twice:"), imp_make([](id, SEL, NSUInteger n) { return n * 2; }), "Q@:Q");
    Ref<> obj = send<Ref<>>(send<Ref<>>(cls, "alloc"), "init");
    EXPECT_EQ(send<NSUInteger>(obj, "twice:", NSUInteger{21}), 42u);
    EXPECT_THROW(send<void>(obj, "nothing"), Crash);
    EXPECT_THROW(send<int>(obj, "twice:", NSUInteger{1}), Crash);
}
