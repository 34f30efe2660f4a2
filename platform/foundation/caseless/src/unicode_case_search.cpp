#include "unicode_case_search.h"

#include "caseless/case_folding.h"
#include "utf8_codec.h"

#include <algorithm>
#include <array>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace caseless {
namespace {

// The bytes that can begin a character whose folding holds a given code point: the lead bytes of
// those characters (at most eight, codePointsFoldingInto says).
class LeadBytes {
  public:
    explicit LeadBytes(char32_t folded) {
        for (char32_t variant : codePointsFoldingInto(folded)) {
            const unsigned char lead = utf8LeadByte(variant);
            if (std::find(bytes_.begin(), bytes_.begin() + count_, lead) == bytes_.begin() + count_ &&
                count_ < bytes_.size())
                bytes_[count_++] = lead;
        }
        // The folded code point is among its own variants, so count_ is at least one; the unused
        // slots repeat the first byte so that every slot can be compared.
        std::fill(bytes_.begin() + count_, bytes_.end(), bytes_[0]);
    }

    // The first position at or after `from` holding one of the lead bytes, or `size` when none does.
    std::size_t findFrom(const unsigned char* text, std::size_t size, std::size_t from) const {
#if defined(__SSE2__)
        return count_ <= 4 ? findWithVectors<4>(text, size, from) : findWithVectors<8>(text, size, from);
#else
        return findBytewise(text, size, from);
#endif
    }

  private:
    std::size_t findBytewise(const unsigned char* text, std::size_t size, std::size_t at) const {
        for (; at < size; ++at) {
            if (std::find(bytes_.begin(), bytes_.end(), text[at]) != bytes_.end())
                return at;
        }
        return size;
    }

#if defined(__SSE2__)
    // Sixteen bytes at a time against the first `compared` slots.
    template <std::size_t compared>
    std::size_t findWithVectors(const unsigned char* text, std::size_t size, std::size_t at) const {
        __m128i leads[compared];
        for (std::size_t i = 0; i < compared; ++i)
            leads[i] = _mm_set1_epi8(static_cast<char>(bytes_[i]));
        for (; at + 16 <= size; at += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
            __m128i any = _mm_cmpeq_epi8(block, leads[0]);
            for (std::size_t i = 1; i < compared; ++i)
                any = _mm_or_si128(any, _mm_cmpeq_epi8(block, leads[i]));
            if (const int lanes = _mm_movemask_epi8(any); lanes != 0)
                return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(lanes)));
        }
        return findBytewise(text, size, at);
    }
#endif

    std::array<unsigned char, 8> bytes_{};
    std::size_t count_ = 0;
};

// Whether the key matches from `from` in the folding of the character that ends at `at`: the
// rest of that folding, then the foldings of the characters from `at` on, must hold the key's
// code points in a row; the key may end inside a folding.
bool matchesFrom(const Folding& first, std::size_t from, const unsigned char* at, const unsigned char* end,
                 std::span<const char32_t> foldedKey) {
    std::size_t matched = 0;
    auto takes = [&](const Folding& folding, std::size_t start) {
        for (std::size_t i = start; i < folding.length && matched < foldedKey.size(); ++i) {
            if (folding[i] != foldedKey[matched])
                return false;
            ++matched;
        }
        return true;
    };
    if (!takes(first, from))
        return false;
    while (matched < foldedKey.size()) {
        if (at == end)
            return false;
        char32_t codePoint;
        const unsigned length = decodeUtf8(at, end, codePoint);
        if (length == 0 || !takes(foldCase(codePoint), 0))
            return false;
        at += length;
    }
    return true;
}

} // namespace

bool containsFoldedCodePoints(std::string_view text, std::span<const char32_t> foldedKey) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = bytes + text.size();
    const LeadBytes leads(foldedKey.front());
    for (std::size_t at = leads.findFrom(bytes, text.size(), 0); at < text.size();
         at = leads.findFrom(bytes, text.size(), at + 1)) {
        char32_t codePoint;
        const unsigned length = decodeUtf8(bytes + at, end, codePoint);
        if (length == 0)
            continue;
        const Folding folding = foldCase(codePoint);
        for (std::size_t from = 0; from < folding.length; ++from) {
            if (folding[from] == foldedKey.front() &&
                matchesFrom(folding, from, bytes + at + length, end, foldedKey))
                return true;
        }
    }
    return false;
}

} // namespace caseless
