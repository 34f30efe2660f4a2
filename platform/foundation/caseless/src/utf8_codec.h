#pragma once

#include <cstddef>
#include <string>

namespace caseless {

// Decodes the UTF-8 character that starts at `at` (at < end) and returns its length in bytes, or 0
// when no well-formed character starts there: a continuation byte, a lead byte that is never used
// (C0, C1, F5 to FF), a sequence cut short by `end` or by a byte that does not continue it, an
// over-long form, a surrogate or a value above U+10FFFF. The ranges are those of the Unicode
// table of well-formed UTF-8 byte sequences.
inline unsigned decodeUtf8(const unsigned char* at, const unsigned char* end, char32_t& codePoint) {
    const unsigned lead = at[0];
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    const std::size_t available = static_cast<std::size_t>(end - at);
    auto continues = [](unsigned byte) { return (byte & 0xC0) == 0x80; };
    if (lead < 0xC2)
        return 0;
    if (lead < 0xE0) {
        if (available < 2 || !continues(at[1]))
            return 0;
        codePoint = (lead & 0x1F) << 6 | (at[1] & 0x3F);
        return 2;
    }
    if (lead < 0xF0) {
        if (available < 3)
            return 0;
        const unsigned second = at[1];
        const unsigned low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned high = lead == 0xED ? 0x9F : 0xBF;
        if (second < low || second > high || !continues(at[2]))
            return 0;
        codePoint = (lead & 0x0F) << 12 | (second & 0x3F) << 6 | (at[2] & 0x3F);
        return 3;
    }
    if (lead < 0xF5) {
        if (available < 4)
            return 0;
        const unsigned second = at[1];
        const unsigned low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned high = lead == 0xF4 ? 0x8F : 0xBF;
        if (second < low || second > high || !continues(at[2]) || !continues(at[3]))
            return 0;
        codePoint = (lead & 0x07) << 18 | (second & 0x3F) << 12 | (at[2] & 0x3F) << 6 | (at[3] & 0x3F);
        return 4;
    }
    return 0;
}

// Appends the UTF-8 form of a code point (at most U+10FFFF, not a surrogate).
inline void appendUtf8(std::string& out, char32_t codePoint) {
    auto byte = [&out](char32_t value) { out.push_back(static_cast<char>(value)); };
    if (codePoint < 0x80) {
        byte(codePoint);
    } else if (codePoint < 0x800) {
        byte(0xC0 | codePoint >> 6);
        byte(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        byte(0xE0 | codePoint >> 12);
        byte(0x80 | (codePoint >> 6 & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    } else {
        byte(0xF0 | codePoint >> 18);
        byte(0x80 | (codePoint >> 12 & 0x3F));
        byte(0x80 | (codePoint >> 6 & 0x3F));
        byte(0x80 | (codePoint & 0x3F));
    }
}

// The first byte of the UTF-8 form of a code point.
inline unsigned char utf8LeadByte(char32_t codePoint) {
    if (codePoint < 0x80)
        return static_cast<unsigned char>(codePoint);
    if (codePoint < 0x800)
        return static_cast<unsigned char>(0xC0 | codePoint >> 6);
    if (codePoint < 0x10000)
        return static_cast<unsigned char>(0xE0 | codePoint >> 12);
    return static_cast<unsigned char>(0xF0 | codePoint >> 18);
}

} // namespace caseless
