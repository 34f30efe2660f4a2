#include "caseless/utf8_validation.h"

#include "ascii_prefix.h"
#include "utf8_codec.h"
#include "utf8_prefix_check.h"

namespace caseless {

Utf8PrefixCheck checkUtf8Prefix(std::string_view piece, bool last) {
    const auto* begin = reinterpret_cast<const unsigned char*>(piece.data());
    const auto* end = begin + piece.size();
    const auto* at = begin;
    while (at < end) {
        at += asciiPrefixLength(at, static_cast<std::size_t>(end - at));
        // Characters outside ASCII tend to come in runs; decode the whole run before looking for
        // ASCII again.
        while (at < end && *at >= 0x80) {
            char32_t codePoint;
            const unsigned length = decodeUtf8(at, end, codePoint);
            if (length == 0) {
                // A character takes at most four bytes: fewer before the end may be one cut short.
                if (!last && end - at < 4)
                    return {true, static_cast<std::size_t>(at - begin)};
                return {false, static_cast<std::size_t>(at - begin)};
            }
            at += length;
        }
    }
    return {true, piece.size()};
}

bool isValidUtf8(std::string_view text) {
    return checkUtf8Prefix(text, true).valid;
}

} // namespace caseless
