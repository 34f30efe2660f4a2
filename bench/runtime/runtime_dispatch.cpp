// The project's runtime in the dispatch benchmark.
#include "dispatch_cases.h"
#include "runtime/class_builder.h"
#include "runtime/runtime.h"
#include "substrate/substrate.h"

#include <memory>
#include <string>

namespace dispatch_bench {

namespace {
using namespace objc;

// value starts at 42, so any class built with native<BenchObject> answers 42 through valueOf and
// 43 through valuePlusOne.
struct BenchObject : Object {
    NSUInteger value = 42;
};

// Implementations are lambdas, as the platform's classes write them.
constexpr auto valueOf = [](id self, SEL) -> NSUInteger { return static_cast<BenchObject*>(self)->value; };
constexpr auto valuePlusOne = [](id self, SEL) -> NSUInteger {
    return static_cast<BenchObject*>(self)->value + 1;
};

// Member order matters: scope is built from &rt, so rt must be declared first, and members are
// destroyed in reverse order, so scope goes before rt.
struct RuntimeBench {
    Runtime rt{Arch::arm64};
    RuntimeScope scope{&rt};
    Ref<> plain;
    Ref<> hooked;
    IMP hookSlot = nullptr;
    Ref<> replaced;
    Method replacedMethod = nullptr;
    IMP replacements[2] = {nullptr, nullptr};
    int fillers = 0;

    Class benchClass(const char* name) {
        return ClassBuilder(rt, name, "NSObject").native<BenchObject>().method("x", valueOf).build();
    }
};
// Created by setUpRuntime; every run and add function dereferences it, so setUpRuntime must come
// first.
std::unique_ptr<RuntimeBench> bench;

} // namespace

void setUpRuntime() {
    bench = std::make_unique<RuntimeBench>();
    RuntimeBench& b = *bench;
    b.plain = send<Ref<>>(b.benchClass("BenchPlain"), OBJC_SEL("new"));

    // One hook whose replacement reaches the implementation it replaced through its slot.
    Class hooked = b.benchClass("BenchHooked");
    // The lambda captures the slot's address, not an IMP, so it reads hookSlot afresh at each
    // call; the address points into bench, which must outlive the hook.
    IMP* slot = &b.hookSlot;
    MSHookMessageEx(
        hooked, OBJC_SEL("x"),
        imp_make([slot](id self, SEL sel) -> NSUInteger { return imp_call<NSUInteger>(*slot, self, sel); },
                 &b.rt),
        slot);
    b.hooked = send<Ref<>>(hooked, OBJC_SEL("new"));

    Class replaced = b.benchClass("BenchReplaced");
    b.replaced = send<Ref<>>(replaced, OBJC_SEL("new"));
    b.replacedMethod = class_getInstanceMethod(replaced, OBJC_SEL("x"));
    // Both IMPs are made once here, so the timed loop only swaps between existing implementations
    // and creates none.
    b.replacements[0] = imp_make(valueOf, &b.rt);
    b.replacements[1] = imp_make(valuePlusOne, &b.rt);
}

[[gnu::noinline]] std::uint64_t runCachedSend(std::uint64_t iterations) {
    id obj = bench->plain;
    std::uint64_t sum = 0;
    for (std::uint64_t i = 0; i < iterations; ++i)
        sum += send<NSUInteger>(obj, OBJC_SEL("x"));
    return sum;
}

[[gnu::noinline]] std::uint64_t runHookedSend(std::uint64_t iterations) {
    id obj = bench->hooked;
    std::uint64_t sum = 0;
    for (std::uint64_t i = 0; i < iterations; ++i)
        sum += send<NSUInteger>(obj, OBJC_SEL("x"));
    return sum;
}

// Even iterations install valueOf and odd ones valuePlusOne; for example, 4 iterations sum 42 + 43
// + 42 + 43 = 170.
[[gnu::noinline]] std::uint64_t runRuntimeReplace(std::uint64_t iterations) {
    id obj = bench->replaced;
    Method m = bench->replacedMethod;
    std::uint64_t sum = 0;
    for (std::uint64_t i = 0; i < iterations; ++i) {
        method_setImplementation(m, bench->replacements[i & 1]);
        sum += send<NSUInteger>(obj, OBJC_SEL("x"));
    }
    return sum;
}

void addRuntimeClasses(int count) {
    RuntimeBench& b = *bench;
    static const char* const selectors[] = {"m0", "m1", "m2", "m3"};
    for (int k = 0; k < count; ++k) {
        // The counter keeps names unique across calls, so 100 and then 900 classes are named
        // BenchFiller0 through BenchFiller999; a count of zero or less adds nothing.
        std::string name = "BenchFiller" + std::to_string(b.fillers++);
        ClassBuilder builder(b.rt, name.c_str(), "NSObject");
        builder.native<BenchObject>();
        for (const char* sel : selectors)
            builder.method(sel, valueOf);
        // Each of the four selectors is sent once to the new instance, so every filler class has
        // already dispatched its methods before any replace case is timed.
        Ref<> obj = send<Ref<>>(builder.build(), OBJC_SEL("new"));
        for (const char* sel : selectors)
            send<NSUInteger>(obj, sel);
    }
}

} // namespace dispatch_bench
