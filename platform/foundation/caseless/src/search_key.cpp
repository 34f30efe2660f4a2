/*
 * Prepares a key for the search: each character is decoded and folded, the key is classed by what
 * it folds to, and an all-ASCII key also gathers the characters outside ASCII that fold to its
 * letters.
 */
#include "search_key.h"

#include "caseless/case_folding.h"
#include "utf8_codec.h"

#include <algorithm>
#include <array>

namespace caseless {
namespace {

// For each ASCII code point, the characters outside ASCII whose folding holds it, as UTF-8.
const std::array<std::vector<std::string>, 128>& nonAsciiVariantsOfAscii() {
    // Built once, on first use; the static's initialization is thread-safe by the language.
    static const std::array<std::vector<std::string>, 128> table = [] {
        std::array<std::vector<std::string>, 128> variants;
        for (char32_t folded = 0; folded < 128; ++folded) {
            for (char32_t variant : codePointsFoldingInto(folded)) {
                // ASCII variants are left out, since the byte search already matches them.
                if (variant >= 0x80)
                    appendUtf8(variants[folded].emplace_back(), variant);
            }
        }
        return variants;
    }();
    return table;
}

} // namespace

SearchKey::SearchKey(std::string_view key) : original_(key) {
    if (key.empty())
        return;
    const auto* at = reinterpret_cast<const unsigned char*>(key.data());
    const auto* end = at + key.size();
    while (at < end) {
        char32_t codePoint;
        const unsigned length = decodeUtf8(at, end, codePoint);
        // One undecodable sequence makes the whole key Malformed; the partial foldings are dropped
        // so that only the original bytes are compared.
        if (length == 0) {
            kind_ = Kind::Malformed;
            foldedUtf8_.clear();
            foldedCodePoints_.clear();
            return;
        }
        // A character may fold to two code points, so "ß" adds s and s, and the folded key can be
        // longer than the key.
        for (char32_t folded : foldCase(codePoint)) {
            foldedCodePoints_.push_back(folded);
            appendUtf8(foldedUtf8_, folded);
        }
        at += length;
    }
    const bool allAscii = std::all_of(foldedCodePoints_.begin(), foldedCodePoints_.end(),
                                      [](char32_t codePoint) { return codePoint < 0x80; });
    if (!allAscii) {
        kind_ = Kind::Unicode;
        return;
    }
    kind_ = Kind::Ascii;
    const auto& variantsOfAscii = nonAsciiVariantsOfAscii();
    for (char32_t folded : foldedCodePoints_) {
        // Each variant is kept once, however many of the key's letters lead to it.
        for (const std::string& variant : variantsOfAscii[folded]) {
            if (std::find(nonAsciiVariants_.begin(), nonAsciiVariants_.end(), variant) ==
                nonAsciiVariants_.end())
                nonAsciiVariants_.push_back(variant);
        }
    }
}

} // namespace caseless
