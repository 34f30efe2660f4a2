/*
 * Implements the conversions and case rules declared in unicode.h. Decoding runs through nextUtf8
 * one code point at a time. Encoding and case mapping run through codePoints, which pairs
 * surrogates and passes lone ones through, and appendCodePoint writes code points back as UTF-16.
 * Non-ASCII case mapping uses the C library's wide-character functions under a C.UTF-8 locale
 * created once per process. Folding delegates to caseless::foldCase and records where each folded
 * unit came from.
 */
#include "foundation/unicode.h"

#include "caseless/case_folding.h"

#include <locale.h>
#include <wctype.h>

namespace ns::unicode {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Decodes one UTF-8 sequence at `i`; nothing when it is malformed. `i` moves past what was read
// (one byte for a malformed sequence, so a lenient decoder resynchronises at the next byte).
std::optional<char32_t> nextUtf8(std::string_view s, std::size_t& i) {
    // Bytes are read as unsigned so comparisons with 0x80 and above work when char is signed.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra;
    char32_t cp;
    char32_t minimum;
    // C0 and C1 are left out because they only begin overlong two-byte forms, and F5 to FF because
    // they start values above U+10FFFF; a stray continuation byte (80 to BF) falls to the else
    // branch.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1, cp = b0 & 0x1F, minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2, cp = b0 & 0x0F, minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3, cp = b0 & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return std::nullopt;
    }
    for (int k = 1; k <= extra; ++k) {
        // The bound check catches a sequence cut off by the end of the input.
        if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return std::nullopt;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // The minimum rejects overlong forms (E0 80 80 yields 0, below 0x800); the other tests reject
    // F4 90 80 80, which yields 0x110000, and surrogates such as ED A0 80.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return std::nullopt;
    }
    // Only a well-formed sequence consumes all its bytes.
    i += extra + 1;
    return cp;
}

locale_t unicodeLocale() {
    // Created once, on first use, by a function-local static; if neither locale name exists, l
    // stays null and non-ASCII code points keep their case.
    static locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (!l)
            l = newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(nullptr));
        return l;
    }();
    return loc;
}

char32_t simpleUpper(char32_t cp) {
    // ASCII is mapped directly, with no locale lookup.
    if (cp < 0x80)
        return (cp >= 'a' && cp <= 'z') ? cp - 32 : cp;
    // Lone surrogates are returned unchanged rather than passed to the C library.
    if (cp >= 0xD800 && cp <= 0xDFFF)
        return cp;
    locale_t l = unicodeLocale();
    return l ? static_cast<char32_t>(towupper_l(static_cast<wint_t>(cp), l)) : cp;
}

char32_t simpleLower(char32_t cp) {
    if (cp < 0x80)
        return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
    if (cp >= 0xD800 && cp <= 0xDFFF)
        return cp;
    locale_t l = unicodeLocale();
    return l ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(cp), l)) : cp;
}

constexpr char32_t kSharpS = 0xDF;

} // namespace

std::optional<std::u16string> decodeUtf8(std::string_view bytes) {
    std::u16string out;
    // One unit per input byte is enough, since UTF-8 never takes fewer bytes than UTF-16 takes
    // units for the same code point.
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        auto cp = nextUtf8(bytes, i);
        // Strict decoding fails as a whole at the first malformed sequence.
        if (!cp)
            return std::nullopt;
        appendCodePoint(out, *cp);
    }
    return out;
}

std::u16string decodeUtf8Lenient(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();)
        appendCodePoint(out, nextUtf8(bytes, i).value_or(kReplacement));
    return out;
}

std::string encodeUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const CodePoint& p : codePoints(text)) {
        // Lone surrogates, which codePoints passes through, are written as U+FFFD (EF BF BD).
        char32_t cp = (p.value >= 0xD800 && p.value <= 0xDFFF) ? kReplacement : p.value;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::u16string decodeLatin1(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    // The cast through unsigned char maps bytes 0x80 to 0xFF to U+0080 to U+00FF instead of
    // sign-extending them.
    for (char c : bytes)
        out += static_cast<char16_t>(static_cast<unsigned char>(c));
    return out;
}

std::optional<std::u16string> decodeAscii(std::string_view bytes) {
    for (char c : bytes)
        if (static_cast<unsigned char>(c) > 0x7F)
            return std::nullopt;
    // Once every byte is known to be ASCII, Latin-1 decoding gives the same units.
    return decodeLatin1(bytes);
}

std::optional<std::u16string> decodeUtf16Bytes(std::string_view bytes, std::optional<bool> bigEndian) {
    if (bytes.size() % 2)
        return std::nullopt;
    std::size_t start = 0;
    auto unit = [&](std::size_t k, bool big) {
        auto b0 = static_cast<unsigned char>(bytes[k]), b1 = static_cast<unsigned char>(bytes[k + 1]);
        return static_cast<char16_t>(big ? (b0 << 8) | b1 : (b1 << 8) | b0);
    };
    bool big = bigEndian.value_or(false);
    if (bytes.size() >= 2) {
        // With no endianness given, a mark decides (FE FF means big-endian, FF FE little-endian);
        // without one, little-endian is kept.
        if (!bigEndian) {
            if (unit(0, true) == 0xFEFF)
                big = true, start = 2;
            else if (unit(0, false) == 0xFEFF)
                big = false, start = 2;
        } else if (unit(0, big) == 0xFEFF) {
            // With a given endianness, a mark in that order is dropped; one in the other order
            // stays in the text as U+FFFE.
            start = 2;
        }
    }
    std::u16string out;
    out.reserve((bytes.size() - start) / 2);
    for (std::size_t k = start; k < bytes.size(); k += 2)
        out += unit(k, big);
    return out;
}

std::string encodeUtf16Bytes(std::u16string_view text, bool bigEndian, bool withByteOrderMark) {
    std::string out;
    // The two extra bytes leave room for the optional byte-order mark.
    out.reserve(text.size() * 2 + 2);
    auto put = [&](char16_t u) {
        char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        if (bigEndian)
            out += hi, out += lo;
        else
            out += lo, out += hi;
    };
    if (withByteOrderMark)
        put(0xFEFF);
    for (char16_t u : text)
        put(u);
    return out;
}

std::vector<CodePoint> codePoints(std::u16string_view text) {
    std::vector<CodePoint> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char16_t u = text[i];
        // A pair forms only when a high surrogate is followed by a low one: D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (isHighSurrogate(u) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            char32_t cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            out.push_back({cp, i, 2});
            i += 2;
        } else {
            out.push_back({u, i, 1});
            ++i;
        }
    }
    return out;
}

void appendCodePoint(std::u16string& out, char32_t cp) {
    // Supplementary code points are split into a surrogate pair; any other value, including a lone
    // surrogate, is written as one unit.
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
        out += static_cast<char16_t>(cp);
    }
}

std::u16string toUpper(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (const CodePoint& p : codePoints(text)) {
        // "ß" becomes two units, so upper-cased text can be longer than its input.
        if (p.value == kSharpS)
            out += u"SS";
        else
            appendCodePoint(out, simpleUpper(p.value));
    }
    return out;
}

std::u16string toLower(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (const CodePoint& p : codePoints(text))
        appendCodePoint(out, simpleLower(p.value));
    return out;
}

FoldedText fold(std::u16string_view text) {
    FoldedText f;
    f.text.reserve(text.size());
    f.source.reserve(text.size() + 1);
    for (const CodePoint& p : codePoints(text)) {
        // Every unit appended for this code point is tagged with the code point's first source
        // index: two units for a surrogate pair, or several for a multi-character folding.
        std::size_t before = f.text.size();
        for (char32_t folded : caseless::foldCase(p.value))
            appendCodePoint(f.text, folded);
        for (std::size_t k = before; k < f.text.size(); ++k)
            f.source.push_back(p.index);
    }
    // The sentinel one past the end lets a match ending at the last folded unit map to
    // text.size(), and it also ends the skipping loop in findText.
    f.source.push_back(text.size());
    return f;
}

int compareLiteral(std::u16string_view a, std::u16string_view b) {
    int c = a.compare(b);
    // Reduces compare's sign to exactly -1, 0 or 1.
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int compareCaseInsensitive(std::u16string_view a, std::u16string_view b) {
    // Both sides are folded in full on every call, so "Straße" and "STRASSE" compare equal.
    return compareLiteral(fold(a).text, fold(b).text);
}

bool isWhitespace(char16_t c) {
    switch (c) {
    case u' ':
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        // This range covers U+2000 to U+200A; U+200B, just past it, is not whitespace here.
        return c >= 0x2000 && c <= 0x200A;
    }
}

} // namespace ns::unicode
