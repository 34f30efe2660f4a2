#pragma once

#include <string_view>

namespace caseless {

// True when the text is well-formed UTF-8: no stray continuation bytes, no bytes C0, C1 or F5 to FF,
// no sequence cut short, no over-long forms, no surrogates (U+D800 to U+DFFF) and nothing above
// U+10FFFF. The empty text is valid. Runs of ASCII are skipped sixteen bytes at a time or more.
bool isValidUtf8(std::string_view text);

} // namespace caseless
