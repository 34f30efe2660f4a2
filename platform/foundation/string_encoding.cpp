/*
 * Maps each NSStringEncoding the platform supports to a conversion in the unicode helpers, in both
 * directions, and gives nothing for any other encoding. isSupportedEncoding lists the same six
 * encodings that decodeText and encodeText handle.
 */
#include "foundation/string_encoding.h"

#include "foundation/unicode.h"

namespace ns {

bool isSupportedEncoding(NSStringEncoding encoding) {
    switch (encoding) {
    case NSASCIIStringEncoding:
    case NSUTF8StringEncoding:
    case NSISOLatin1StringEncoding:
    case NSUnicodeStringEncoding:
    case NSUTF16BigEndianStringEncoding:
    case NSUTF16LittleEndianStringEncoding:
        return true;
    default:
        return false;
    }
}

std::optional<std::u16string> decodeText(std::string_view bytes, NSStringEncoding encoding) {
    switch (encoding) {
    case NSASCIIStringEncoding:
        return unicode::decodeAscii(bytes);
    case NSUTF8StringEncoding:
        // The UTF-8 byte-order mark is removed before decoding, so it does not become a U+FEFF
        // character at the start of the text.
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
            bytes.remove_prefix(3);
        return unicode::decodeUtf8(bytes);
    case NSISOLatin1StringEncoding:
        return unicode::decodeLatin1(bytes);
    case NSUnicodeStringEncoding:
        // No byte order is fixed here, unlike the big-endian (true) and little-endian (false)
        // cases below.
        return unicode::decodeUtf16Bytes(bytes, std::nullopt);
    case NSUTF16BigEndianStringEncoding:
        return unicode::decodeUtf16Bytes(bytes, true);
    case NSUTF16LittleEndianStringEncoding:
        return unicode::decodeUtf16Bytes(bytes, false);
    default:
        return std::nullopt;
    }
}

std::optional<std::string> encodeText(std::u16string_view text, NSStringEncoding encoding, bool lossy) {
    // A code point at most limit is written as one byte. Above it, the text fails, or with lossy
    // gets '?'. codePoints joins surrogate pairs, so a character above U+FFFF becomes one '?', not
    // two.
    auto narrow = [&](char16_t limit) -> std::optional<std::string> {
        std::string out;
        out.reserve(text.size());
        for (const unicode::CodePoint& p : unicode::codePoints(text)) {
            if (p.value <= limit)
                out += static_cast<char>(p.value);
            else if (lossy)
                out += '?';
            else
                return std::nullopt;
        }
        return out;
    };
    switch (encoding) {
    case NSASCIIStringEncoding:
        return narrow(0x7F);
    case NSISOLatin1StringEncoding:
        return narrow(0xFF);
    case NSUTF8StringEncoding:
        return unicode::encodeUtf8(text);
    case NSUnicodeStringEncoding:
        // Differs from the little-endian case only in its last argument, which the two cases with
        // an explicit byte order clear.
        return unicode::encodeUtf16Bytes(text, false, true);
    case NSUTF16BigEndianStringEncoding:
        return unicode::encodeUtf16Bytes(text, true, false);
    case NSUTF16LittleEndianStringEncoding:
        return unicode::encodeUtf16Bytes(text, false, false);
    default:
        return std::nullopt;
    }
}

} // namespace ns
