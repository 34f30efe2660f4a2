/*
 * Parses numbers and truth values from the start of UTF-16 text. Each function first skips leading
 * white space with skipWhitespace, then reads an optional sign and ASCII decimal digits, and
 * ignores whatever follows them. integerValue accumulates as a negative number and saturates when
 * it overflows; intValue clamps that 64-bit result to 32 bits. realValue copies the prefix it
 * recognises into an ASCII string and leaves the conversion to std::from_chars.
 */
#include "foundation/numeric_text.h"

#include "foundation/unicode.h"

#include <charconv>
#include <limits>
#include <string>

namespace ns::numeric {

namespace {
std::size_t skipWhitespace(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && unicode::isWhitespace(text[i]))
        ++i;
    return i;
}
bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
} // namespace

bool truthValue(std::u16string_view text) {
    std::size_t i = skipWhitespace(text);
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    // Leading zeros are skipped so that the first significant character decides: "007" is true
    // through the '7', while "000" reaches the end and is false.
    while (i < text.size() && text[i] == u'0')
        ++i;
    if (i == text.size())
        return false;
    char16_t c = text[i];
    // After the zeros, "0.5" stops at '.' and so is false, while "+00y" is true.
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

std::int64_t integerValue(std::u16string_view text) {
    std::size_t i = skipWhitespace(text);
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // Accumulate as a negative number so that INT64_MIN is reachable.
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    bool overflow = false;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        int digit = text[i] - u'0';
        // The next value, value*10 - digit, stays at or above lowest only if value >= (lowest +
        // digit) / 10. Division truncates toward zero, which is the ceiling here because the
        // dividend is negative. With digit 9 the bound is -922337203685477579, so
        // -922337203685477580 overflows; with digit 8 it fits and gives INT64_MIN.
        if (value < (lowest + digit) / 10)
            overflow = true;
        // After an overflow the loop keeps consuming digits but stops updating value, which keeps
        // its last in-range amount.
        if (!overflow)
            value = value * 10 - digit;
    }
    if (overflow)
        return negative ? lowest : std::numeric_limits<std::int64_t>::max();
    if (negative)
        return value;
    // "9223372036854775808" reaches lowest, which cannot be negated, so a positive input of that
    // size saturates at INT64_MAX.
    return value == lowest ? std::numeric_limits<std::int64_t>::max() : -value;
}

std::int32_t intValue(std::u16string_view text) {
    std::int64_t v = integerValue(text);
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

double realValue(std::u16string_view text) {
    std::size_t i = skipWhitespace(text);
    std::string ascii;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            ascii += '-';
        ++i;
    }
    std::size_t digits = 0;
    // Digits before and after the '.' share one count, so "." or "-." reads as 0.0, while ".5" and
    // "5." are both accepted.
    for (; i < text.size() && isDigit(text[i]); ++i, ++digits)
        ascii += static_cast<char>(text[i]);
    if (i < text.size() && text[i] == u'.') {
        ascii += '.';
        for (++i; i < text.size() && isDigit(text[i]); ++i, ++digits)
            ascii += static_cast<char>(text[i]);
    }
    if (digits == 0)
        return 0.0;
    // The exponent is appended only if at least one digit follows 'e' and its sign, so "1e" and
    // "1e+" read as 1.
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            exponent += static_cast<char>(text[j++]);
        if (j < text.size() && isDigit(text[j])) {
            for (; j < text.size() && isDigit(text[j]); ++j)
                exponent += static_cast<char>(text[j]);
            ascii += exponent;
        }
    }
    double value = 0.0;
    auto [end, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (ec == std::errc::result_out_of_range) {
        bool negative = !ascii.empty() && ascii[0] == '-';
        // Too large saturates to infinity; too small to zero (from_chars leaves the value).
        auto e = ascii.find('e');
        // Only a '-' after the 'e' marks underflow: "1e-400" becomes 0.0 and "-1e400" becomes
        // negative infinity.
        bool tiny = e != std::string::npos && ascii.find('-', e) != std::string::npos;
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        if (negative)
            value = -value;
    }
    (void)end;
    return value;
}

} // namespace ns::numeric
