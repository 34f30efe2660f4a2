/*
 * Validates, decodes and encodes UTF-8, and converts big-endian UTF-16 to it. decodeUtf8 is the
 * single strict decoder: isValidUtf8 steps over ASCII itself and calls it for each multi-byte
 * sequence, and the writer uses it too. appendUtf8 is the matching encoder, which the UTF-16
 * converter feeds one code point at a time.
 */
#include "utf8.hpp"

namespace plist::detail {

std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& position) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    // Requires position <= text.size(); a larger position would wrap this subtraction.
    std::size_t remaining = text.size() - position;
    if (remaining == 0)
        return std::nullopt;
    std::uint8_t lead = byte(position);
    if (lead < 0x80) {
        ++position;
        return lead;
    }
    std::size_t length;
    char32_t codePoint;
    char32_t smallest;
    // Continuation bytes 0x80 to 0xBF and leads 0xF8 to 0xFF match no branch and are refused.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    // A sequence cut off by the end of the text is refused instead of being read past it.
    if (remaining < length)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        std::uint8_t next = byte(position + i);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        // Six payload bits per continuation byte: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Refuses overlong forms (C0 80 decodes to 0, below 0x80), values past the Unicode range (F4
    // 90 80 80 gives 0x110000) and UTF-16 surrogate values.
    if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return std::nullopt;
    // position moves only here, so every failing path leaves it where it was.
    position += length;
    return codePoint;
}

bool isValidUtf8(std::string_view text) {
    std::size_t position = 0;
    while (position < text.size()) {
        // Plain ASCII runs are by far the most common; step over them without decoding.
        if (static_cast<std::uint8_t>(text[position]) < 0x80) {
            ++position;
            continue;
        }
        if (!decodeUtf8(text, position))
            return false;
    }
    return true;
}

void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

std::string utf16BigEndianToUtf8(const std::uint8_t* bytes, std::size_t units) {
    auto unit = [&](std::size_t i) -> char16_t {
        // bytes must hold 2 * units bytes; the high byte comes first.
        return static_cast<char16_t>((bytes[2 * i] << 8) | bytes[2 * i + 1]);
    };
    std::string out;
    // Each unit produces at least one byte, so this is only a lower bound on the size.
    out.reserve(units);
    for (std::size_t i = 0; i < units; ++i) {
        char16_t first = unit(i);
        if (first < 0xD800 || first > 0xDFFF) {
            appendUtf8(out, first);
        } else if (first <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
            char16_t second = unit(++i);
            appendUtf8(out, 0x10000 + ((static_cast<char32_t>(first) - 0xD800) << 10) + (second - 0xDC00));
        } else {
            // Only this one unit is consumed, so a unit after an unpaired high surrogate is still
            // examined on its own.
            appendUtf8(out, kReplacementCharacter);
        }
    }
    return out;
}

} // namespace plist::detail
