// Writing property-list files: the platform's XML form whenever XML 1.0 can carry every string and
// key of the value, and the binary form otherwise. XML 1.0 has no way to hold U+0000 to U+001F other
// than tab, line feed and carriage return, nor U+FFFE and U+FFFF, not even as character references,
// and strict readers refuse a whole file that tries; the binary form carries them, and readers of
// property lists read both forms.
#pragma once

#include "plist/value.hpp"

#include <string>
#include <string_view>

namespace plist {

// Whether XML 1.0 can carry this text: no code point below U+0020 other than tab, line feed and
// carriage return, and neither U+FFFE nor U+FFFF. Bytes that are not UTF-8 count as carried, since
// both writers write them as U+FFFD.
bool xmlCanCarryText(std::string_view text);
// Whether XML 1.0 can carry every string and dictionary key of the value.
bool xmlCanCarry(const Value& root);

// writeXML when xmlCanCarry(root), writeBinary otherwise.
std::string write(const Value& root);

} // namespace plist
