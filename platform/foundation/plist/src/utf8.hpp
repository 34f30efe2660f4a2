// UTF-8 checks and conversions used by the readers and the writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plist::detail {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Decodes the code point at `position` and moves past it; nothing (and `position` unchanged) when
// the bytes there are not well-formed UTF-8 (overlong forms, surrogates and values past U+10FFFF
// included).
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& position);

bool isValidUtf8(std::string_view text);

// Appends `codePoint`, which must be a Unicode scalar value, as UTF-8.
void appendUtf8(std::string& out, char32_t codePoint);

// Converts `units` big-endian UTF-16 code units; a lone surrogate becomes U+FFFD.
std::string utf16BigEndianToUtf8(const std::uint8_t* bytes, std::size_t units);

} // namespace plist::detail
