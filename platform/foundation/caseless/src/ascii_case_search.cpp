#include "ascii_case_search.h"

#include <cstdint>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace caseless {
namespace {

// Or-ing 0x20 into an ASCII upper-case letter gives its lower-case form, and no byte other than the
// two forms of a letter gives that letter. Each key byte gets the mask 0x20 when it is a letter and
// 0 otherwise, so that (textByte | mask) == keyByte is a case-blind comparison of one byte.
unsigned char caseMaskOf(unsigned char foldedKeyByte) {
    return foldedKeyByte >= 'a' && foldedKeyByte <= 'z' ? 0x20 : 0x00;
}

bool byteMatches(unsigned char textByte, unsigned char foldedKeyByte) {
    return (textByte | caseMaskOf(foldedKeyByte)) == foldedKeyByte;
}

bool matchesBytewise(const unsigned char* text, const unsigned char* key, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        if (!byteMatches(text[i], key[i]))
            return false;
    }
    return true;
}

} // namespace

AsciiSearchOutcome searchFoldedAsciiBytewise(std::string_view text, std::string_view foldedKey) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const auto* key = reinterpret_cast<const unsigned char*>(foldedKey.data());
    const std::size_t keyLength = foldedKey.size();
    AsciiSearchOutcome outcome;
    if (text.size() < keyLength)
        return outcome;
    const std::size_t lastStart = text.size() - keyLength;
    unsigned char seen = 0;
    for (std::size_t start = 0; start <= lastStart; ++start) {
        seen |= bytes[start];
        const unsigned char* at = bytes + start;
        if (byteMatches(at[0], key[0]) && byteMatches(at[keyLength - 1], key[keyLength - 1]) &&
            matchesBytewise(at, key, 1, keyLength - 1)) {
            outcome.found = true;
            outcome.examinedEnd = start + 1;
            outcome.examinedAreAscii = seen < 0x80;
            return outcome;
        }
    }
    outcome.examinedEnd = lastStart + 1;
    outcome.examinedAreAscii = seen < 0x80;
    return outcome;
}

#if defined(__SSE2__)

namespace {

// The key with one case mask per byte, and the comparison of a whole candidate.
class SseKey {
  public:
    explicit SseKey(std::string_view foldedKey)
        : key_(reinterpret_cast<const unsigned char*>(foldedKey.data())), length_(foldedKey.size()),
          masks_(foldedKey.size(), '\0') {
        for (std::size_t i = 0; i < length_; ++i)
            masks_[i] = static_cast<char>(caseMaskOf(key_[i]));
    }

    // Whether the key matches at `at`, whose first and last bytes are known to match.
    bool matchesAt(const unsigned char* at) const {
        if (length_ < 16)
            return matchesBytewise(at, key_, 1, length_ - 1);
        std::size_t offset = 0;
        for (; offset + 16 < length_; offset += 16) {
            if (!blockMatches(at, offset))
                return false;
        }
        return blockMatches(at, length_ - 16);
    }

  private:
    bool blockMatches(const unsigned char* at, std::size_t offset) const {
        const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + offset));
        const __m128i key = _mm_loadu_si128(reinterpret_cast<const __m128i*>(key_ + offset));
        const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(masks_.data() + offset));
        return _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(text, mask), key)) == 0xFFFF;
    }

    const unsigned char* key_;
    std::size_t length_;
    std::string masks_;
};

#if defined(__x86_64__)
// Where the processor has AVX2, the bulk of the text goes sixty-four starts per round; what
// remains goes through the sixteen-byte rounds below. Answers the start a match was found
// at (npos if none) and leaves `start` at the first start not yet examined; `nonAscii` tells
// whether a byte above 0x7F was among the starts examined.
__attribute__((target("avx2"))) std::size_t scanWide(const unsigned char* bytes, std::size_t lastStart,
                                                     std::size_t keyLength, unsigned char firstByte,
                                                     unsigned char middleByte, unsigned char lastByte,
                                                     const SseKey& key, std::size_t& start, bool& nonAscii) {
    // A third byte, the key's middle one, besides its first and last: a text of the characters
    // the key is made of (a record of hexadecimal keys) passes two bytes at every 256th start or
    // so, and each candidate costs a comparison of the whole key.
    const std::size_t middle = keyLength / 2;
    const __m256i middleValue = _mm256_set1_epi8(static_cast<char>(middleByte));
    const __m256i middleMask = _mm256_set1_epi8(static_cast<char>(caseMaskOf(middleByte)));
    const __m256i firstValue = _mm256_set1_epi8(static_cast<char>(firstByte));
    const __m256i firstMask = _mm256_set1_epi8(static_cast<char>(caseMaskOf(firstByte)));
    const __m256i lastValue = _mm256_set1_epi8(static_cast<char>(lastByte));
    const __m256i lastMask = _mm256_set1_epi8(static_cast<char>(caseMaskOf(lastByte)));
    __m256i seen = _mm256_setzero_si256();
    std::size_t found = std::string_view::npos;
    // The loads reach byte start + 63 + keyLength - 1 <= text size - 1.
    for (; start + 64 <= lastStart + 1; start += 64) {
        const unsigned char* at = bytes + start;
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
        const __m256i lowLasts = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + keyLength - 1));
        const __m256i highLasts = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 31 + keyLength));
        const __m256i lowMiddles = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + middle));
        const __m256i highMiddles = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32 + middle));
        seen = _mm256_or_si256(seen, _mm256_or_si256(low, high));
        const __m256i lowCandidates = _mm256_and_si256(
            _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(low, firstMask), firstValue),
                             _mm256_cmpeq_epi8(_mm256_or_si256(lowLasts, lastMask), lastValue)),
            _mm256_cmpeq_epi8(_mm256_or_si256(lowMiddles, middleMask), middleValue));
        const __m256i highCandidates = _mm256_and_si256(
            _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(high, firstMask), firstValue),
                             _mm256_cmpeq_epi8(_mm256_or_si256(highLasts, lastMask), lastValue)),
            _mm256_cmpeq_epi8(_mm256_or_si256(highMiddles, middleMask), middleValue));
        std::uint64_t lanes = static_cast<std::uint32_t>(_mm256_movemask_epi8(lowCandidates)) |
                              std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(highCandidates))}
                                  << 32;
        while (lanes != 0) {
            const std::size_t candidate = start + static_cast<std::size_t>(__builtin_ctzll(lanes));
            if (key.matchesAt(bytes + candidate)) {
                found = candidate;
                break;
            }
            lanes &= lanes - 1;
        }
        if (found != std::string_view::npos) {
            start += 64;
            break;
        }
    }
    nonAscii = _mm256_movemask_epi8(seen) != 0;
    _mm256_zeroupper();
    return found;
}

const bool hasAvx2 = __builtin_cpu_supports("avx2");
#endif

} // namespace

AsciiSearchOutcome searchFoldedAscii(std::string_view text, std::string_view foldedKey) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t keyLength = foldedKey.size();
    if (text.size() < keyLength)
        return {};
    const SseKey key(foldedKey);
    const std::size_t lastStart = text.size() - keyLength;

    const auto firstByte = static_cast<unsigned char>(foldedKey.front());
    const auto lastByte = static_cast<unsigned char>(foldedKey.back());
    const __m128i firstValue = _mm_set1_epi8(static_cast<char>(firstByte));
    const __m128i firstMask = _mm_set1_epi8(static_cast<char>(caseMaskOf(firstByte)));
    const __m128i lastValue = _mm_set1_epi8(static_cast<char>(lastByte));
    const __m128i lastMask = _mm_set1_epi8(static_cast<char>(caseMaskOf(lastByte)));
    auto load = [bytes](std::size_t offset) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + offset));
    };
    // Lanes of the sixteen starts at `start` whose first and last byte match the key's.
    auto candidates = [&](__m128i firsts, std::size_t start) {
        const __m128i lasts = load(start + keyLength - 1);
        return _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(firsts, firstMask), firstValue),
                             _mm_cmpeq_epi8(_mm_or_si128(lasts, lastMask), lastValue));
    };

    AsciiSearchOutcome outcome;
    __m128i seen = _mm_setzero_si128();
    auto finish = [&](bool found, std::size_t examinedEnd, unsigned char seenBytewise) {
        outcome.found = found;
        outcome.examinedEnd = examinedEnd;
        outcome.examinedAreAscii = _mm_movemask_epi8(seen) == 0 && seenBytewise < 0x80;
        return outcome;
    };
    // The start of a match among the candidate lanes, or npos.
    auto verify = [&](unsigned lanes, std::size_t start) {
        while (lanes != 0) {
            const std::size_t at = start + static_cast<std::size_t>(__builtin_ctz(lanes));
            if (key.matchesAt(bytes + at))
                return at;
            lanes &= lanes - 1;
        }
        return std::string_view::npos;
    };

    std::size_t start = 0;
#if defined(__x86_64__)
    if (hasAvx2) {
        bool nonAscii = false;
        const std::size_t at =
            scanWide(bytes, lastStart, keyLength, firstByte,
                     static_cast<unsigned char>(foldedKey[keyLength / 2]), lastByte, key, start, nonAscii);
        if (nonAscii)
            seen = _mm_set1_epi8(static_cast<char>(0x80));
        if (at != std::string_view::npos)
            return finish(true, start, 0);
    }
#endif
    // Thirty-two starts per round: the loads reach byte start + 31 + keyLength - 1 <= text.size() - 1.
    for (; start + 32 <= lastStart + 1; start += 32) {
        const __m128i low = load(start);
        const __m128i high = load(start + 16);
        seen = _mm_or_si128(seen, _mm_or_si128(low, high));
        const unsigned lanes = static_cast<unsigned>(_mm_movemask_epi8(candidates(low, start))) |
                               static_cast<unsigned>(_mm_movemask_epi8(candidates(high, start + 16))) << 16;
        if (lanes != 0 && verify(lanes, start) != std::string_view::npos)
            return finish(true, start + 32, 0);
    }
    for (; start + 16 <= lastStart + 1; start += 16) {
        const __m128i firsts = load(start);
        seen = _mm_or_si128(seen, firsts);
        const auto lanes = static_cast<unsigned>(_mm_movemask_epi8(candidates(firsts, start)));
        if (lanes != 0 && verify(lanes, start) != std::string_view::npos)
            return finish(true, start + 16, 0);
    }
    unsigned char seenBytewise = 0;
    for (; start <= lastStart; ++start) {
        const unsigned char* at = bytes + start;
        seenBytewise |= at[0];
        if (byteMatches(at[0], firstByte) && byteMatches(at[keyLength - 1], lastByte) && key.matchesAt(at))
            return finish(true, start + 1, seenBytewise);
    }
    return finish(false, lastStart + 1, seenBytewise);
}

#else

AsciiSearchOutcome searchFoldedAscii(std::string_view text, std::string_view foldedKey) {
    return searchFoldedAsciiBytewise(text, foldedKey);
}

#endif

} // namespace caseless
