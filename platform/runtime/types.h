#pragma once
// Scalar and geometry types of the platform as the stand-in spells them in C++.
#include <cstdint>

#pragma GCC visibility push(default)

namespace objc {

using BOOL = bool;
inline constexpr BOOL YES = true;
inline constexpr BOOL NO = false;

// Word-sized integers. Their type-string letter depends on the runtime's CPU arch
// ("i"/"I" on 32-bit processors, "q"/"Q" on 64-bit), not on the host's word size.
using NSInteger = long;
using NSUInteger = unsigned long;
inline constexpr NSUInteger NSNotFound = static_cast<NSUInteger>(NSInteger(~0UL >> 1));

// CGFloat is a float on 32-bit processors and a double on 64-bit ones; its values are
// kept as doubles here and encoded as "f" or "d" by arch.
using CGFloat = double;

struct CGPoint {
    CGFloat x = 0, y = 0;
    friend bool operator==(const CGPoint&, const CGPoint&) = default;
};
struct CGSize {
    CGFloat width = 0, height = 0;
    friend bool operator==(const CGSize&, const CGSize&) = default;
};
struct CGRect {
    CGPoint origin;
    CGSize size;
    friend bool operator==(const CGRect&, const CGRect&) = default;
};
inline CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat w, CGFloat h) {
    return {{x, y}, {w, h}};
}
inline CGPoint CGPointMake(CGFloat x, CGFloat y) {
    return {x, y};
}
inline CGSize CGSizeMake(CGFloat w, CGFloat h) {
    return {w, h};
}

struct NSRange {
    NSUInteger location = 0, length = 0;
    friend bool operator==(const NSRange&, const NSRange&) = default;
};
inline NSRange NSMakeRange(NSUInteger loc, NSUInteger len) {
    return {loc, len};
}

enum class Arch { armv7, armv7s, arm64 };
inline constexpr bool archIs64(Arch a) {
    return a == Arch::arm64;
}
const char* archName(Arch a);

} // namespace objc

#pragma GCC visibility pop
