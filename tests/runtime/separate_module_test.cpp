// Implementations, blocks and sends that cross into a separately linked module with hidden
// symbols: signatures made on either side agree, and crashes are caught on either side.
#include "runtime/block.h"
#include "runtime_test_support.h"

#include <dlfcn.h>

namespace objc::test {
namespace {

class RuntimeSeparateModule : public RuntimeTest {
  protected:
    // The module stays loaded, as the platform's libraries do: the runtime keeps what it made.
    void SetUp() override {
        handle = dlopen(RUNTIME_TEST_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        cls = defineClass("Crossing");
        addMethod(cls, "twice:", [](id, SEL, NSUInteger n) { return 2 * n; });
        obj = make(cls);
    }
    template <class F> F* fn(const char* name) {
        void* p = dlsym(handle, name);
        EXPECT_NE(p, nullptr) << name;
        return reinterpret_cast<F*>(p);
    }
    void* handle = nullptr;
    Class cls = nullptr;
    Ref<> obj;
};

TEST_F(RuntimeSeparateModule, ImplementationsMadeThereAnswerSendsMadeHere) {
    fn<void(Runtime*, Class)>("moduleAddMethods")(&rt, cls);
    EXPECT_EQ(send<CGFloat>(obj, "area:", CGRectMake(0, 0, 3, 4)), 12.0);
    EXPECT_EQ(send<NSUInteger>(obj, "value"), 11u);
    const void* here = &SignatureOf<CGFloat, CGRect>::tag;
    EXPECT_EQ(fn<const void*()>("moduleAreaSignatureTag")(), here)
        << "one identity per signature in the whole program, so the fast path applies";
}

TEST_F(RuntimeSeparateModule, SendsMadeThereReachImplementationsMadeHere) {
    EXPECT_EQ(fn<NSUInteger(id)>("moduleSendTwice")(obj), 8u);
}

TEST_F(RuntimeSeparateModule, CrashesAreCaughtOnEitherSide) {
    EXPECT_TRUE(fn<bool(id)>("moduleCatchesCrash")(obj));
    fn<void(Runtime*, Class)>("moduleAddMethods")(&rt, cls);
    EXPECT_THROW(send<void>(obj, "area:", CGRectMake(0, 0, 1, 1)), Crash)
        << "a mismatched call of its method";
}

TEST_F(RuntimeSeparateModule, BlocksMadeThereAreCalledHere) {
    Ref<> block = Ref<>::adopt(fn<Object*()>("moduleMakeBlock")());
    EXPECT_EQ(block_call<NSUInteger>(block, obj, NSUInteger{5}), 15u);
    EXPECT_THROW(block_call<NSUInteger>(block, obj), Crash);
}

// What a module's own copy of a signature's identity looks like from here: another tag naming
// the same C++ signature. Sends and calls still reach the implementation.
TEST_F(RuntimeSeparateModule, AnotherCopyOfASignaturesIdentityStillFits) {
    static constexpr SignatureTag copy{&typeid(NSUInteger(*)(NSUInteger))};
    auto twice = [](id, SEL, NSUInteger n) { return 2 * n; };
    auto rec =
        std::make_unique<detail::TypedImp<decltype(twice), NSUInteger, id, std::tuple<NSUInteger>>>(twice);
    ASSERT_NE(rec->signatureTag, &copy);
    rec->signatureTag = &copy;
    IMP imp = rt.adopt(std::move(rec));
    method_setImplementation(class_getInstanceMethod(cls, sel_registerName("twice:")), imp);
    EXPECT_EQ(send<NSUInteger>(obj, "twice:", NSUInteger{21}), 42u);
    EXPECT_EQ(imp_call<NSUInteger>(imp, obj, sel_registerName("twice:"), NSUInteger{5}), 10u);
    EXPECT_THROW(imp_call<NSUInteger>(imp, obj, sel_registerName("twice:"), 5), Crash);
}

} // namespace
} // namespace objc::test
