// Blocks: objects holding a callable, called with a checked signature.
#include "runtime/block.h"
#include "runtime_test_support.h"

namespace objc::test {
namespace {

class RuntimeBlocks : public RuntimeTest {};

TEST_F(RuntimeBlocks, MakeCopyAndCallWithCapturedState) {
    // The counter is on the heap and captured as a shared_ptr, so block and test share it; each
    // call answers the running sum, 0+2=2 and then 2+3=5 through the copy.
    auto total = std::make_shared<NSUInteger>(0);
    Ref<> add = block_make([total](NSUInteger n) { return *total += n; });
    EXPECT_EQ(block_call<NSUInteger>(add, NSUInteger{2}), 2u);
    Ref<> copied = send<Ref<>>(add, "copy");
    EXPECT_EQ(copied, add) << "a block is immutable: its copy is itself";
    EXPECT_EQ(block_call<NSUInteger>(copied, NSUInteger{3}), 5u);
    EXPECT_EQ(*total, 5u);
    EXPECT_TRUE(send<BOOL>(add, "isKindOfClass:", objc_getClass("NSObject")));
}

TEST_F(RuntimeBlocks, ObjectsTravelAsIdWhateverTheirCppType) {
    struct Named : Object {
        std::string name = "named";
    };
    Class named = objc_allocateClassPair(objc_getClass("NSObject"), "Named");
    class_setNativeFactory(named, [] { return static_cast<Object*>(new Named); });
    objc_registerClassPair(named);
    Ref<> obj = make(named), plain = make(objc_getClass("NSObject"));

    // The first parameter is a Named*, yet callers pass Ref<> or raw id; block_call checks the
    // argument's class when called, so a plain NSObject in that place crashes.
    Ref<> describe =
        block_make([](Named* n, id other) { return std::string(n->name) + (other ? "+" : "-"); });
    // A nil second argument gives "-", a non-nil one "+".
    EXPECT_EQ(block_call<std::string>(describe, obj, nullptr), "named-");
    EXPECT_EQ(block_call<std::string>(describe, obj.get(), plain), "named+");
    EXPECT_THROW(block_call<std::string>(describe, plain, plain), Crash) << "an argument of another class";

    Ref<> identity = block_make([](id x) { return Ref<>(x); });
    EXPECT_EQ(block_call<Ref<>>(identity, obj), obj);
}

TEST_F(RuntimeBlocks, CallingNilOrWithAnotherSignatureCrashes) {
    int runs = 0;
    // runs counts real executions: every bad call below must crash before the body runs, which
    // runs == 0 later proves.
    Ref<> block = block_make([&runs](id, BOOL) { ++runs; });
    EXPECT_EQ(crashOf([] { block_call<void>(nullptr); }), "called a nil block");
    EXPECT_EQ(crashOf([&] { block_call<void>(block, nullptr); }), "block called with another signature");
    // Same arguments but another result type is still a mismatch.
    EXPECT_THROW(block_call<NSUInteger>(block, nullptr, true), Crash) << "result type";
    EXPECT_THROW(block_call<void>(block, nullptr, 1), Crash) << "an int is no BOOL";
    EXPECT_EQ(crashOf([&] { block_call<void>(make(objc_getClass("NSObject")), nullptr, true); }),
              "called an object that is not a block");
    EXPECT_EQ(runs, 0);
    // Exact types, id and BOOL with a void result, let the call through once.
    block_call<void>(block, nullptr, true);
    EXPECT_EQ(runs, 1);
}

} // namespace
} // namespace objc::test
