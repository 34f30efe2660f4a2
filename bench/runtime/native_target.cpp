/*
 * Defines the callees of the C++ baselines: a final subclass that answers its stored value through
 * a virtual call, and a field read that the compiler is kept from inlining.
 */
#include "native_target.h"

namespace dispatch_bench {

namespace {
class ValueTarget final : public NativeTarget {
  public:
    explicit ValueTarget(std::uint64_t v) : value_(v) {}
    std::uint64_t value() const override { return value_; }

  private:
    std::uint64_t value_;
};
} // namespace

NativeTarget* makeNativeTarget(std::uint64_t value) {
    return new ValueTarget(value);
}
NativeValue* makeNativeValue(std::uint64_t value) {
    return new NativeValue{value};
}
// noinline keeps runDirectCall paying a real call on each iteration.
[[gnu::noinline]] std::uint64_t nativeValueOf(const NativeValue* v) {
    return v->value;
}

} // namespace dispatch_bench
