// NSValue (geometry and ranges), NSNumber (booleans, integers and reals kept apart) and NSNull.
#include "foundation/foundation_state.h"
#include "foundation/foundation_support.h"
#include "foundation/foundation_types.h"
#include "foundation/number_object.h"
#include "foundation/string_object.h"
#include "foundation/unicode.h"
#include "runtime/class_builder.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <variant>

namespace ns {

using namespace objc;

// ---- NumberObject -------------------------------------------------------------------------------
double NumberObject::asDouble() const {
    switch (kind) {
    case NumberKind::Boolean:
        return boolean ? 1.0 : 0.0;
    case NumberKind::Signed:
        return static_cast<double>(integer);
    case NumberKind::Unsigned:
        return static_cast<double>(unsignedInteger);
    case NumberKind::Float:
    case NumberKind::Double:
        return real;
    }
    // Reached only when kind holds a value outside the listed enumerators. It gives every path a
    // return value.
    return 0;
}

// Unsigned values above INT64_MAX wrap through the cast, so 2^64-1 comes back as -1. Reals go
// through the guarded branch below instead of a bare cast.
std::int64_t NumberObject::asInt64() const {
    switch (kind) {
    case NumberKind::Boolean:
        return boolean ? 1 : 0;
    case NumberKind::Signed:
        return integer;
    case NumberKind::Unsigned:
        return static_cast<std::int64_t>(unsignedInteger);
    case NumberKind::Float:
    case NumberKind::Double:
        // NaN has no integer value, so it maps to 0 and never reaches the cast.
        if (std::isnan(real))
            return 0;
        // The literal is 2^63, which is the nearest double above INT64_MAX. Any real at or above
        // it saturates, so 1e19 yields INT64_MAX instead of an out-of-range cast.
        if (real >= 9223372036854775807.0)
            return std::numeric_limits<std::int64_t>::max();
        // -2^63 is exact as a double, so reals at or below it saturate to INT64_MIN. Whatever
        // passes both checks lies strictly inside the range and truncates toward zero, so -2.7
        // gives -2.
        if (real <= -9223372036854775808.0)
            return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(real);
    }
    return 0;
}

// Unsigned numbers return their stored value. Every other kind goes through asInt64 and is then
// reinterpreted, so a signed -1 becomes 2^64-1.
std::uint64_t NumberObject::asUInt64() const {
    switch (kind) {
    case NumberKind::Unsigned:
        return unsignedInteger;
    case NumberKind::Float:
    case NumberKind::Double:
        // Non-negative reals below 2^64 truncate directly. For example, 1.5e19 stays
        // 15000000000000000000, a value asInt64 would have clamped to INT64_MAX. Negative, NaN and
        // larger reals fall back to asInt64's saturation.
        if (real >= 0 && real < 18446744073709551616.0)
            return static_cast<std::uint64_t>(real);
        return static_cast<std::uint64_t>(asInt64());
    default:
        return static_cast<std::uint64_t>(asInt64());
    }
}

// Nonzero means true for every kind. For reals, NaN compares unequal to 0 and so counts as true,
// while -0.0 counts as false.
bool NumberObject::asBool() const {
    switch (kind) {
    case NumberKind::Boolean:
        return boolean;
    case NumberKind::Signed:
        return integer != 0;
    case NumberKind::Unsigned:
        return unsignedInteger != 0;
    default:
        return real != 0;
    }
}

namespace {

// Float and Double keep their value in real. The other three kinds are backed by the integer
// fields.
bool isReal(const NumberObject* n) {
    return n->kind == NumberKind::Float || n->kind == NumberKind::Double;
}

// -1, 0, 1: numeric order (integers exactly, reals as doubles).
int compareNumbers(const NumberObject* a, const NumberObject* b) {
    // When neither side is real (booleans included), the pair compares exactly in integers. This
    // avoids a trip through double that would merge neighbouring values above 2^53.
    if (!isReal(a) && !isReal(b)) {
        // An unsigned value above INT64_MAX would turn negative in asInt64, so it is flagged and
        // ordered separately.
        bool aBig = a->kind == NumberKind::Unsigned && a->unsignedInteger > INT64_MAX;
        bool bBig = b->kind == NumberKind::Unsigned && b->unsignedInteger > INT64_MAX;
        if (aBig || bBig) {
            if (aBig && bBig)
                return a->unsignedInteger < b->unsignedInteger ? -1 : a->unsignedInteger > b->unsignedInteger;
            // Only one side is big, and it exceeds everything that fits in int64, so the flag
            // alone decides. For example, 2^63 against -5 gives 1.
            return aBig ? 1 : -1;
        }
        std::int64_t x = a->asInt64(), y = b->asInt64();
        // The bool result of x > y converts to 0 or 1, so the whole expression yields -1, 0 or 1.
        return x < y ? -1 : x > y;
    }
    // Once either side is real, both sides compare as doubles. NaN is neither less nor greater
    // than anything, so it compares as 0 (equal) against any number.
    double x = a->asDouble(), y = b->asDouble();
    return x < y ? -1 : x > y ? 1 : 0;
}

// Whole values hash through their int64 value, so the integer 3 and the double 3.0 hash alike.
// Other reals hash their raw bit pattern.
NSUInteger hashNumber(const NumberObject* n) {
    double d = n->asDouble();
    // Integer kinds always take this branch. A real takes it only when it is whole and within
    // about ±9.2e18, which keeps the int64 cast below in range. -0.0 is whole and so hashes like
    // 0.
    if (!isReal(n) || (d == std::floor(d) && std::abs(d) < 9.2e18))
        return static_cast<NSUInteger>(
            std::hash<std::int64_t>{}(isReal(n) ? static_cast<std::int64_t>(d) : n->asInt64()));
    // Fractional, infinite and NaN reals hash their IEEE bits reinterpreted as a uint64.
    return static_cast<NSUInteger>(std::hash<std::uint64_t>{}(std::bit_cast<std::uint64_t>(d)));
}

// Produces the text for stringValue and description. Booleans print as "1" or "0" and integers in
// decimal. Float uses 7 significant digits and Double 16, so the float 0.1f prints "0.1" and the
// double 1e20 prints "1e+20".
std::string numberText(const NumberObject* n) {
    char buffer[64];
    switch (n->kind) {
    case NumberKind::Boolean:
        return n->boolean ? "1" : "0";
    case NumberKind::Signed:
        return std::to_string(n->integer);
    case NumberKind::Unsigned:
        return std::to_string(n->unsignedInteger);
    case NumberKind::Float:
        std::snprintf(buffer, sizeof buffer, "%0.7g", n->real);
        return buffer;
    case NumberKind::Double:
        std::snprintf(buffer, sizeof buffer, "%0.16g", n->real);
        return buffer;
    }
    // Fallback for a kind outside the enumerators.
    return "";
}

// Creates an instance of the receiver's class, so a subclass of NSNumber gets its own instances.
// All three value fields are stored, but kind decides which one the as... accessors read.
Ref<> makeNumber(id self, NumberKind kind, char type, std::int64_t i, std::uint64_t u, double r) {
    Ref<NumberObject> n = detail::instantiate<NumberObject>(detail::receiverClass(self));
    n->kind = kind;
    n->type = type;
    // The boolean flag is set only for the Boolean kind and is taken from the integer argument. As
    // a result, any nonzero BOOL passed to numberWithBool: reads back as true.
    n->boolean = kind == NumberKind::Boolean && i != 0;
    n->integer = i;
    n->unsignedInteger = u;
    n->real = r;
    return n;
}

// Fills an allocated number (the init... methods).
Ref<> fill(NumberObject* self, NumberKind kind, char type, std::int64_t i, std::uint64_t u, double r) {
    self->kind = kind;
    self->type = type;
    self->boolean = kind == NumberKind::Boolean && i != 0;
    self->integer = i;
    self->unsignedInteger = u;
    self->real = r;
    return Ref<>(self);
}

// Gives the type code for NSInteger and NSUInteger from the runtime's word size: 'q'/'Q' on 64-bit
// and 'i'/'I' on 32-bit. objCType reports the matching one-letter string.
char wordType(id self, bool isUnsigned) {
    bool is64 = self->isa->runtime->is64();
    return isUnsigned ? (is64 ? 'Q' : 'I') : (is64 ? 'q' : 'i');
}

// ---- NSValue ----------------------------------------------------------------------------------
struct ValueObject : Object {
    // monostate is what an allocated but unfilled value holds. describeValue prints it as
    // "<NSValue>", and every typed accessor raises on it.
    std::variant<std::monostate, CGRect, CGPoint, CGSize, NSRange> value;
};

// %g drops trailing zeros and uses six significant digits, so 10.0 prints "10", 0.5 prints "0.5"
// and 1234567.0 prints "1.23457e+06".
std::string fmt(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

// Builds text such as "NSRect: {{0, 0}, {320, 480}}". Hash also uses this text, so two values with
// the same text get the same hash.
std::string describeValue(const ValueObject* v) {
    if (auto* r = std::get_if<CGRect>(&v->value))
        return "NSRect: {{" + fmt(r->origin.x) + ", " + fmt(r->origin.y) + "}, {" + fmt(r->size.width) +
               ", " + fmt(r->size.height) + "}}";
    if (auto* p = std::get_if<CGPoint>(&v->value))
        return "NSPoint: {" + fmt(p->x) + ", " + fmt(p->y) + "}";
    if (auto* s = std::get_if<CGSize>(&v->value))
        return "NSSize: {" + fmt(s->width) + ", " + fmt(s->height) + "}";
    if (auto* g = std::get_if<NSRange>(&v->value))
        return "NSRange: {" + std::to_string(g->location) + ", " + std::to_string(g->length) + "}";
    return "<NSValue>";
}

// The class that receives the class method supplies the class of the new object.
template <class T> Ref<> makeValue(id self, T v) {
    Ref<ValueObject> obj = detail::instantiate<ValueObject>(detail::receiverClass(self));
    obj->value = v;
    return obj;
}

// Reading a value as a type other than the one it was made with raises instead of converting. For
// example, rangeValue on a value from valueWithCGPoint: raises.
template <class T> T valueAs(ValueObject* self, SEL sel) {
    auto* v = std::get_if<T>(&self->value);
    if (!v)
        detail::raise(self, sel, "the value holds another type");
    return *v;
}

} // namespace

// NSValue is built before NSNumber, which names it as its superclass. NSNull is built last.
void installNumbers(Runtime& rt) {
    ClassBuilder(rt, "NSValue", "NSObject")
        .native<ValueObject>()
        .classMethod("valueWithCGRect:", [](id self, SEL, CGRect r) { return makeValue(self, r); })
        .classMethod("valueWithCGPoint:", [](id self, SEL, CGPoint p) { return makeValue(self, p); })
        .classMethod("valueWithCGSize:", [](id self, SEL, CGSize s) { return makeValue(self, s); })
        .classMethod("valueWithRange:", [](id self, SEL, NSRange r) { return makeValue(self, r); })
        .method("CGRectValue", [](ValueObject* self, SEL sel) { return valueAs<CGRect>(self, sel); })
        .method("CGPointValue", [](ValueObject* self, SEL sel) { return valueAs<CGPoint>(self, sel); })
        .method("CGSizeValue", [](ValueObject* self, SEL sel) { return valueAs<CGSize>(self, sel); })
        .method("rangeValue", [](ValueObject* self, SEL sel) { return valueAs<NSRange>(self, sel); })
        .method("isEqual:",
                [](ValueObject* self, SEL, id other) -> BOOL {
                    // native_cast yields null for nil or for any object that is not a ValueObject,
                    // which gives NO. Equality also needs the same stored alternative, so a point
                    // never equals a size, even with the same numbers.
                    auto* o = native_cast<ValueObject>(other);
                    return o && o->value == self->value;
                })
        .method("hash",
                [](ValueObject* self, SEL) -> NSUInteger {
                    // Hashing the description text keeps hash consistent with isEqual: without a
                    // separate hash for each geometry type.
                    return std::hash<std::string>{}(describeValue(self));
                })
        .method("copyWithZone:", [](ValueObject* self, SEL, id) { return Ref<>(self); })
        .method("description",
                [](ValueObject* self, SEL) -> Ref<> {
                    return makeString(unicode::decodeUtf8Lenient(describeValue(self)));
                })
        .build();

    // NSNumber inherits from NSValue but stores its data in NumberObject. Its isEqual:, hash,
    // copyWithZone: and description replace NSValue's.
    ClassBuilder(rt, "NSNumber", "NSValue")
        .native<NumberObject>()
        .classMethod("numberWithBool:",
                     [](id self, SEL, BOOL v) { return makeNumber(self, NumberKind::Boolean, 'c', v, v, v); })
        .classMethod("numberWithInt:",
                     [](id self, SEL, int v) {
                         // Each integer constructor fills all three fields, and the type letter is
                         // what objCType reports. For example, numberWithInt:-1 keeps integer -1,
                         // unsignedInteger 2^64-1 and real -1.0.
                         return makeNumber(self, NumberKind::Signed, 'i', v, static_cast<std::uint64_t>(v),
                                           v);
                     })
        .classMethod("numberWithInteger:",
                     [](id self, SEL, NSInteger v) {
                         return makeNumber(self, NumberKind::Signed, wordType(self, false), v,
                                           static_cast<std::uint64_t>(v), static_cast<double>(v));
                     })
        .classMethod("numberWithLongLong:",
                     [](id self, SEL, long long v) {
                         return makeNumber(self, NumberKind::Signed, 'q', v, static_cast<std::uint64_t>(v),
                                           static_cast<double>(v));
                     })
        .classMethod(
            "numberWithUnsignedInt:",
            [](id self, SEL, unsigned v) { return makeNumber(self, NumberKind::Unsigned, 'I', v, v, v); })
        .classMethod("numberWithUnsignedInteger:",
                     [](id self, SEL, NSUInteger v) {
                         // Unsigned constructors also store the wrapped signed view. The Unsigned
                         // kind makes comparison and asUInt64 use the exact unsigned field.
                         return makeNumber(self, NumberKind::Unsigned, wordType(self, true),
                                           static_cast<std::int64_t>(v), v, static_cast<double>(v));
                     })
        .classMethod("numberWithUnsignedLongLong:",
                     [](id self, SEL, unsigned long long v) {
                         return makeNumber(self, NumberKind::Unsigned, 'Q', static_cast<std::int64_t>(v), v,
                                           static_cast<double>(v));
                     })
        .classMethod("numberWithFloat:",
                     [](id self, SEL, float v) {
                         // Reals leave 0 in both integer fields; the accessors convert from real
                         // instead.
                         return makeNumber(self, NumberKind::Float, 'f', 0, 0, static_cast<double>(v));
                     })
        .classMethod(
            "numberWithDouble:",
            [](id self, SEL, double v) { return makeNumber(self, NumberKind::Double, 'd', 0, 0, v); })
        .method("initWithBool:",
                [](NumberObject* self, SEL, BOOL v) { return fill(self, NumberKind::Boolean, 'c', v, v, v); })
        .method("initWithInt:",
                [](NumberObject* self, SEL, int v) {
                    // Same layout as numberWithInt:, applied to an already allocated receiver.
                    return fill(self, NumberKind::Signed, 'i', v, static_cast<std::uint64_t>(v), v);
                })
        .method("initWithInteger:",
                [](NumberObject* self, SEL, NSInteger v) {
                    return fill(self, NumberKind::Signed, wordType(self, false), v,
                                static_cast<std::uint64_t>(v), static_cast<double>(v));
                })
        .method("initWithUnsignedInteger:",
                [](NumberObject* self, SEL, NSUInteger v) {
                    return fill(self, NumberKind::Unsigned, wordType(self, true),
                                static_cast<std::int64_t>(v), v, static_cast<double>(v));
                })
        .method("initWithFloat:",
                [](NumberObject* self, SEL, float v) {
                    return fill(self, NumberKind::Float, 'f', 0, 0, static_cast<double>(v));
                })
        .method("initWithDouble:", [](NumberObject* self, SEL,
                                      double v) { return fill(self, NumberKind::Double, 'd', 0, 0, v); })
        .method("boolValue", [](NumberObject* self, SEL) -> BOOL { return self->asBool(); })
        .method("intValue", [](NumberObject* self, SEL) -> int { return static_cast<int>(self->asInt64()); })
        .method("unsignedIntValue",
                [](NumberObject* self, SEL) -> unsigned { return static_cast<unsigned>(self->asUInt64()); })
        .method("integerValue",
                [](NumberObject* self, SEL) -> NSInteger {
                    // On a 32-bit runtime NSInteger holds 32 bits, so the value is narrowed
                    // through int first. For example, 2^32+5 yields 5.
                    if (!self->isa->runtime->is64())
                        return static_cast<int>(self->asInt64());
                    return static_cast<NSInteger>(self->asInt64());
                })
        .method("unsignedIntegerValue",
                [](NumberObject* self, SEL) -> NSUInteger {
                    // Same 32-bit narrowing for the unsigned accessor: a value of 2^32+7 yields 7.
                    if (!self->isa->runtime->is64())
                        return static_cast<unsigned>(self->asUInt64());
                    return static_cast<NSUInteger>(self->asUInt64());
                })
        .method("longLongValue", [](NumberObject* self, SEL) -> long long { return self->asInt64(); })
        .method("unsignedLongLongValue",
                [](NumberObject* self, SEL) -> unsigned long long { return self->asUInt64(); })
        .method("floatValue",
                [](NumberObject* self, SEL) -> double { return static_cast<float>(self->asDouble()); })
        .method("doubleValue", [](NumberObject* self, SEL) -> double { return self->asDouble(); })
        .method("objCType",
                [](NumberObject* self, SEL) -> const char* {
                    // Maps the stored type letter to a string literal, so the returned pointer
                    // stays valid after the call. Any unrecognised letter reports "d".
                    switch (self->type) {
                    case 'c':
                        return "c";
                    case 'i':
                        return "i";
                    case 'I':
                        return "I";
                    case 'q':
                        return "q";
                    case 'Q':
                        return "Q";
                    case 'f':
                        return "f";
                    default:
                        return "d";
                    }
                })
        .method("stringValue",
                [](NumberObject* self, SEL) -> Ref<> {
                    // Gives the same text as description, for example "42" or "0.1".
                    return makeString(unicode::decodeUtf8Lenient(numberText(self)));
                })
        .method("description",
                [](NumberObject* self, SEL) -> Ref<> {
                    return makeString(unicode::decodeUtf8Lenient(numberText(self)));
                })
        .method("compare:",
                [](NumberObject* self, SEL sel, NumberObject* other) -> NSComparisonResult {
                    // A nil argument raises instead of being ordered.
                    if (!other)
                        detail::raise(self, sel, "nil argument");
                    // compareNumbers returns -1, 0 or 1, which line up with NSComparisonResult's
                    // ascending, same and descending values.
                    return compareNumbers(self, other);
                })
        .method("isEqualToNumber:",
                [](NumberObject* self, SEL, NumberObject* other) -> BOOL {
                    // Compares numerically across kinds, so the int 1, the double 1.0 and YES are
                    // all equal. nil gives NO.
                    return other && compareNumbers(self, other) == 0;
                })
        .method("isEqual:",
                [](NumberObject* self, SEL, id other) -> BOOL {
                    // Only NumberObject instances can be equal; nil and any other object give NO.
                    auto* o = native_cast<NumberObject>(other);
                    return o && compareNumbers(self, o) == 0;
                })
        .method("hash", [](NumberObject* self, SEL) -> NSUInteger { return hashNumber(self); })
        .method("copyWithZone:", [](NumberObject* self, SEL, id) { return Ref<>(self); })
        .build();

    // NSNull has no native storage; its null method hands out one shared instance.
    ClassBuilder(rt, "NSNull", "NSObject")
        .classMethod("null",
                     [](id self, SEL) {
                         // The lambda creates an instance of the receiving class. sharedInstance
                         // keeps the result in FoundationState's null slot.
                         return sharedInstance(&FoundationState::null, [&] {
                             return class_createInstance(static_cast<Class>(self));
                         });
                     })
        .method("description", [](id, SEL) -> Ref<> { return makeString(u"<null>"); })
        .method("copyWithZone:", [](id self, SEL, id) { return Ref<>(self); })
        .build();
}

} // namespace ns
