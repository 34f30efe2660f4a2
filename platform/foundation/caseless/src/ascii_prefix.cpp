/*
 * Counts the bytes below 0x80 at the start of a buffer by testing whole blocks (sixty-four and
 * sixteen bytes with SSE2, eight-byte words without it) and then finishing byte by byte.
 */
#include "ascii_prefix.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace caseless {

std::size_t asciiPrefixLength(const unsigned char* bytes, std::size_t size) {
    std::size_t at = 0;
#if defined(__SSE2__)
    auto load = [bytes](std::size_t offset) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + offset));
    };
    // The sign bit of each byte is the non-ASCII bit, which is what movemask collects.
    for (; at + 64 <= size; at += 64) {
        // ORing four blocks keeps any set sign bit, so one movemask clears sixty-four bytes; on a
        // hit the sixteen-byte loop finds the byte.
        const __m128i any =
            _mm_or_si128(_mm_or_si128(load(at), load(at + 16)), _mm_or_si128(load(at + 32), load(at + 48)));
        if (_mm_movemask_epi8(any) != 0)
            break;
    }
    for (; at + 16 <= size; at += 16) {
        // The lowest set mask bit is the first non-ASCII lane: mask 0x0004 gives at + 2.
        if (const int highBits = _mm_movemask_epi8(load(at)); highBits != 0)
            return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(highBits)));
    }
#else
    for (; at + 8 <= size; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + at, sizeof word);
        if ((word & 0x8080808080808080u) != 0)
            break;
    }
#endif
    // Handles the tail shorter than a block, or finds the high byte inside the word that stopped
    // the loop.
    while (at < size && bytes[at] < 0x80)
        ++at;
    return at;
}

} // namespace caseless
