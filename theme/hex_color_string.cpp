/*
 * Turns a colour preference string into a UIColor. The first UTF-8 character is skipped whole, the
 * rest is read as a hexadecimal number in the runtime's word width, and its low 24 bits become
 * red, green and blue at full opacity. For example, "#FF8000" reads as 0xFF8000, giving red 1.0,
 * green 128/255 and blue 0.
 */
#include "theme/hex_color_string.h"

#include "common/suite.h"

#include <limits>

namespace brimolt::theme {

namespace {

bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The length in bytes of the UTF-8 sequence that begins with `lead`: the first character is
// skipped whole, whatever its size.
std::size_t sequenceLength(unsigned char lead) {
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

} // namespace

std::uint64_t hexStringValue(std::string_view text, bool wide) {
    const std::uint64_t largest =
        wide ? std::numeric_limits<std::uint64_t>::max() : std::numeric_limits<std::uint32_t>::max();
    std::size_t i = 0;
    while (i < text.size() && isCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // "0x" is a prefix only when a digit follows it; otherwise the "0" is the number.
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        hexDigit(text[i + 2]) >= 0)
        i += 2;
    std::uint64_t value = 0;
    bool overflow = false;
    for (; i < text.size() && hexDigit(text[i]) >= 0; ++i) {
        // Overflow is caught before the shift. In 32-bit width, nine F digits saturate the result
        // to 0xFFFFFFFF, and any remaining digits are still consumed.
        if (value > (largest >> 4))
            overflow = true;
        if (!overflow)
            value = (value << 4) | static_cast<std::uint64_t>(hexDigit(text[i]));
    }
    if (overflow)
        return largest;
    // A minus sign wraps within the width: "-1" in 32-bit width gives 0xFFFFFFFF, which the caller
    // shows as white.
    return negative ? (0 - value) & largest : value;
}

Ref<> colorFromHexString(id value) {
    if (!ns::isString(value))
        return nullptr;
    std::string text = ns::toStd(value);
    // min keeps the skip inside the text when a lead byte promises more bytes than remain.
    const std::size_t skip = text.empty() ? 0 : std::min(text.size(), sequenceLength(text[0]));
    const std::uint64_t n = hexStringValue(std::string_view(text).substr(skip), Runtime::require().is64());
    const float red = static_cast<float>((n >> 16) & 0xFF) / 255.0f;
    const float green = static_cast<float>((n >> 8) & 0xFF) / 255.0f;
    const float blue = static_cast<float>(n & 0xFF) / 255.0f;
    return ui::color(red, green, blue, 1.0);
}

} // namespace brimolt::theme
