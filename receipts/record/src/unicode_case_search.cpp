#include "unicode_case_search.h"

#include "receipts/record/case_folding.h"
#include "utf8_codec.h"

#include <algorithm>
#include <array>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace brimolt::record {
namespace {

// The bytes that can begin a character folding to a given code point: the lead bytes of its case
// variants. A code point has at most four variants, so at most four distinct lead bytes.
class LeadBytes {
  public:
    explicit LeadBytes(char32_t folded) {
        for (char32_t variant : caseVariantsOf(folded)) {
            const unsigned char lead = utf8LeadByte(variant);
            if (std::find(bytes_.begin(), bytes_.begin() + count_, lead) == bytes_.begin() + count_ &&
                count_ < bytes_.size())
                bytes_[count_++] = lead;
        }
        // The folded code point always has itself as a variant, so count_ is at least one; the
        // unused slots repeat the first byte so that every slot can be compared.
        std::fill(bytes_.begin() + count_, bytes_.end(), bytes_[0]);
    }

    // The first position at or after `from` holding one of the lead bytes, or `size` when none does.
    std::size_t findFrom(const unsigned char* text, std::size_t size, std::size_t from) const {
        std::size_t at = from;
#if defined(__SSE2__)
        const __m128i lead0 = _mm_set1_epi8(static_cast<char>(bytes_[0]));
        const __m128i lead1 = _mm_set1_epi8(static_cast<char>(bytes_[1]));
        const __m128i lead2 = _mm_set1_epi8(static_cast<char>(bytes_[2]));
        const __m128i lead3 = _mm_set1_epi8(static_cast<char>(bytes_[3]));
        for (; at + 16 <= size; at += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + at));
            const __m128i any =
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, lead0), _mm_cmpeq_epi8(block, lead1)),
                             _mm_or_si128(_mm_cmpeq_epi8(block, lead2), _mm_cmpeq_epi8(block, lead3)));
            if (const int lanes = _mm_movemask_epi8(any); lanes != 0)
                return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(lanes)));
        }
#endif
        for (; at < size; ++at) {
            if (std::find(bytes_.begin(), bytes_.end(), text[at]) != bytes_.end())
                return at;
        }
        return size;
    }

  private:
    std::array<unsigned char, 4> bytes_{};
    std::size_t count_ = 0;
};

bool foldsToKeyAt(const unsigned char* at, const unsigned char* end, std::span<const char32_t> foldedKey) {
    for (char32_t expected : foldedKey) {
        if (at == end)
            return false;
        char32_t codePoint;
        const unsigned length = decodeUtf8(at, end, codePoint);
        if (length == 0 || foldCase(codePoint) != expected)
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
    // Every key character takes at least one byte, so no match starts later than this.
    if (text.size() < foldedKey.size())
        return false;
    const std::size_t lastStart = text.size() - foldedKey.size();
    for (std::size_t at = leads.findFrom(bytes, text.size(), 0); at <= lastStart;
         at = leads.findFrom(bytes, text.size(), at + 1)) {
        if (foldsToKeyAt(bytes + at, end, foldedKey))
            return true;
    }
    return false;
}

} // namespace brimolt::record
