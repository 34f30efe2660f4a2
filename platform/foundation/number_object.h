#pragma once
// Native storage of NSNumber: booleans, signed and unsigned integers and reals stay apart, so
// that property lists write back what they read (true, 1 and 1.0 are three different values).
#include "runtime/object.h"

#include <cstdint>

namespace ns {

enum class NumberKind { Boolean, Signed, Unsigned, Float, Double };

struct NumberObject : objc::Object {
    NumberKind kind = NumberKind::Signed;
    // The C type the number was made from: "c" (BOOL), "i", "q", "Q", "f", "d" (objCType).
    char type = 'q';
    bool boolean = false;
    std::int64_t integer = 0;
    std::uint64_t unsignedInteger = 0;
    double real = 0;

    double asDouble() const;
    std::int64_t asInt64() const; // reals truncate toward zero
    std::uint64_t asUInt64() const;
    bool asBool() const; // non-zero
};

} // namespace ns
