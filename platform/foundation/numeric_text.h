#pragma once
// Reading numbers and truth values from the start of a string, the platform's way
// (NSString's boolValue, intValue, integerValue, longLongValue, doubleValue):
//
// - Leading white space is skipped; whatever follows the number is ignored.
// - Integers: an optional sign, then decimal digits; no digits reads as 0; a value out of range
//   saturates at the type's limit.
// - Reals: sign, digits, an optional fraction and an optional exponent; no number reads as 0.
// - Truth: after white space, an optional sign and any "0"s, the first character decides:
//   "Y", "y", "T", "t" or a digit 1-9 is YES, anything else (the end included) NO.
#include <cstdint>
#include <string_view>

namespace ns::numeric {

bool truthValue(std::u16string_view text);
std::int64_t integerValue(std::u16string_view text);
std::int32_t intValue(std::u16string_view text);
double realValue(std::u16string_view text);

} // namespace ns::numeric
