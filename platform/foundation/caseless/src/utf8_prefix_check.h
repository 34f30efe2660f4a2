#pragma once

#include <cstddef>
#include <string_view>

namespace caseless {

// The check of a piece of UTF-8 text that more text may follow.
struct Utf8PrefixCheck {
    bool valid = true;
    // When valid: how many bytes were checked, which is the whole piece unless it ends inside a
    // character (at most three bytes are left); those bytes are to be checked again together with
    // the text that follows.
    std::size_t checkedLength = 0;
};

// Checks `piece` for well-formed UTF-8 as isValidUtf8 does. With `last`, the piece ends the text
// and every byte is checked; without it, a character that the end of the piece may have cut is
// left for the next piece.
Utf8PrefixCheck checkUtf8Prefix(std::string_view piece, bool last);

} // namespace caseless
