#pragma once
// Text conversions and case rules of the platform's strings, which hold UTF-16 code units.
//
// - UTF-8 → UTF-16: `decodeUtf8` refuses malformed input (overlong forms, surrogates encoded in
//   UTF-8, code points above U+10FFFF, truncated sequences), as the platform's strict readers
//   do; `decodeUtf8Lenient` puts U+FFFD in place of each malformed sequence instead.
// - UTF-16 → UTF-8: a lone surrogate (which substrings can leave behind) becomes U+FFFD.
// - Case mapping (upper- and lower-casing): simple one-to-one mappings from the C library's
//   Unicode tables (C.UTF-8 locale), plus the one full mapping that matters in practice: "ß"
//   upper-cases to "SS".
// - Case folding: case-insensitive comparison and search compare folded text, folded by the
//   platform's one caseless rule (caseless/case_folding.h: Unicode's simple case folding, and
//   "ß" and "ẞ" fold to "ss"), the rule of the fast search of files (caseless/file_search.h) too.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ns::unicode {

std::optional<std::u16string> decodeUtf8(std::string_view bytes);
std::u16string decodeUtf8Lenient(std::string_view bytes);
std::string encodeUtf8(std::u16string_view text);

// Latin-1: every byte is a code point. ASCII: bytes above 0x7F are refused.
std::u16string decodeLatin1(std::string_view bytes);
std::optional<std::u16string> decodeAscii(std::string_view bytes);

// UTF-16 bytes: with `bigEndian` unset, a byte-order mark decides and little-endian is assumed
// without one; an odd byte count is refused. A leading byte-order mark is dropped.
std::optional<std::u16string> decodeUtf16Bytes(std::string_view bytes, std::optional<bool> bigEndian);
std::string encodeUtf16Bytes(std::u16string_view text, bool bigEndian, bool withByteOrderMark);

// Code points of UTF-16 text; a lone surrogate stands for itself.
struct CodePoint {
    char32_t value;
    std::size_t index;  // first code unit
    std::size_t length; // 1 or 2 code units
};
std::vector<CodePoint> codePoints(std::u16string_view text);
void appendCodePoint(std::u16string& out, char32_t cp);

std::u16string toUpper(std::u16string_view text);
std::u16string toLower(std::u16string_view text);

// Folded text with, for each folded code unit, the index of the source code unit it came from,
// so that a match in the folded text maps back to a range of the source.
struct FoldedText {
    std::u16string text;
    std::vector<std::size_t> source; // source index of each folded unit; size() == text.size() + 1
};
FoldedText fold(std::u16string_view text);

// Three-way comparisons by UTF-16 code unit: < 0, 0, > 0.
int compareLiteral(std::u16string_view a, std::u16string_view b);
int compareCaseInsensitive(std::u16string_view a, std::u16string_view b);

bool isWhitespace(char16_t c);

} // namespace ns::unicode
