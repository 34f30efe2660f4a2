// Writing property lists in the platform's binary format ("bplist00"), which carries every string
// whole, the characters XML 1.0 cannot hold included.
//
// One object per value (nothing shared); the root is the first object. Dictionary keys sorted
// byte-wise, as in XML. Strings as ASCII when every byte is below 0x80, else as big-endian UTF-16
// (text that is not UTF-8 written as U+FFFD, as in XML). Integers in the narrowest of 1, 2 or 4
// unsigned bytes, else 8 signed bytes, and 16 bytes for values above INT64_MAX. Reals and dates as
// 8-byte doubles; dates keep fractions of a second and are clamped to the years 1 to 9999, as in
// XML. Offsets and references in the narrowest width that holds them. The writer walks nested values
// with an explicit queue, so no depth is too deep for it.
#pragma once

#include "plist/value.hpp"

#include <string>

namespace plist {

std::string writeBinary(const Value& root);

} // namespace plist
