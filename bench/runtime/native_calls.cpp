// Plain C++ calls, the baselines. The virtual call's class lives in native_target.cpp, out of
// the compiler's sight here, so the call stays a real indirect call.
#include "dispatch_cases.h"
#include "native_target.h"

namespace dispatch_bench {

namespace {
NativeTarget* target = nullptr;
NativeValue* value = nullptr;
} // namespace

void setUpNativeCalls() {
    target = makeNativeTarget(42);
    value = makeNativeValue(42);
}

[[gnu::noinline]] std::uint64_t runDirectCall(std::uint64_t iterations) {
    std::uint64_t sum = 0;
    for (std::uint64_t i = 0; i < iterations; ++i)
        sum += nativeValueOf(value);
    return sum;
}

[[gnu::noinline]] std::uint64_t runVirtualCall(std::uint64_t iterations) {
    std::uint64_t sum = 0;
    for (std::uint64_t i = 0; i < iterations; ++i)
        sum += target->value();
    return sum;
}

} // namespace dispatch_bench
