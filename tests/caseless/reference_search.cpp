/*
 * Supplies the slow reference answers that the faster search is compared with: a bit-pattern UTF-8
 * decoder, a whole-text validity check built on it, and a containment check that hands each
 * well-formed stretch of text to Foundation's case-insensitive search.
 */
#include "reference_search.h"

#include "foundation/string_search.h"
#include "foundation/unicode.h"

#include <string>

namespace caseless::testing {

unsigned referenceDecode(std::string_view text, std::size_t at, char32_t& codePoint) {
    const auto lead = static_cast<unsigned char>(text[at]);
    unsigned length = 0;
    if (lead < 0x80)
        length = 1;
    else if ((lead & 0xE0) == 0xC0)
        length = 2;
    else if ((lead & 0xF0) == 0xE0)
        length = 3;
    else if ((lead & 0xF8) == 0xF0)
        length = 4;
    // Bytes 0x80 to 0xBF and 0xF8 and above start no sequence, and a sequence that runs past the
    // end of the text is rejected.
    if (length == 0 || at + length > text.size())
        return 0;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For 0xC3
    // 0xA9, 3 << 6 | 0x29 gives 0xE9.
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (unsigned i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        value = value << 6 | (next & 0x3F);
    }
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Over-long forms are caught here: 0xC1 0x81 decodes to 0x41, which is below the two-byte
    // minimum of 0x80.
    if (value < smallest[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        return 0;
    codePoint = value;
    return length;
}

bool referenceIsValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        char32_t codePoint;
        const unsigned length = referenceDecode(text, at, codePoint);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

bool referenceContains(std::string_view text, std::string_view key) {
    if (key.empty())
        return false;
    if (!referenceIsValidUtf8(key))
        return text.find(key) != std::string_view::npos;
    // The key is valid at this point, so its decoding always has a value.
    const std::u16string needle = *ns::unicode::decodeUtf8(key);
    auto pieceHolds = [&](std::string_view piece) {
        const std::u16string hay = *ns::unicode::decodeUtf8(piece);
        return ns::findText(hay, needle, NSCaseInsensitiveSearch, {0, hay.size()}).location !=
               objc::NSNotFound;
    };
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size();) {
        char32_t codePoint;
        const unsigned length = referenceDecode(text, at, codePoint);
        if (length != 0) {
            at += length;
            continue;
        }
        if (pieceHolds(text.substr(start, at - start)))
            return true;
        // The bad byte belongs to neither piece, so no match can span it.
        start = ++at;
    }
    // The stretch after the last bad byte, or the whole text when it has none.
    return pieceHolds(text.substr(start));
}

} // namespace caseless::testing
