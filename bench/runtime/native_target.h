#pragma once
// The callees of the plain C++ baselines, defined in native_target.cpp.
#include <cstdint>

namespace dispatch_bench {

class NativeTarget {
  public:
    virtual ~NativeTarget() = default;
    virtual std::uint64_t value() const = 0;
};
NativeTarget* makeNativeTarget(std::uint64_t value);

struct NativeValue {
    std::uint64_t value;
};
NativeValue* makeNativeValue(std::uint64_t value);
std::uint64_t nativeValueOf(const NativeValue* v);

} // namespace dispatch_bench
