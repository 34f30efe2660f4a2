#pragma once
// Colours stored as text: "#" and six hexadecimal digits, two each for red, green and blue,
// as the Settings pane's colour picker writes them under the colour domain's keys.
#include "common/suite.h"

#include <cstdint>
#include <string_view>

namespace brimolt::theme {

// The number the C library's strtoul reads in base 16 from `text`, for an unsigned long of the
// running processor's width (32 or 64 bits): leading white space, a sign and a "0x" prefix are
// accepted, digits of either case are read up to the first other character, a text without
// digits gives 0, a value too large for the width gives its largest value, and a minus sign
// negates the value in unsigned arithmetic.
std::uint64_t hexStringValue(std::string_view text, bool wide);

// The colour a stored value stands for: nil for no value or one that is not a string;
// otherwise the first character is skipped, whatever it is, the rest is read as by
// hexStringValue, and its low 24 bits give red, green and blue (each byte / 255, formed in
// single precision) with alpha 1.
Ref<> colorFromHexString(id value);

} // namespace brimolt::theme
