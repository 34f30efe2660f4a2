#pragma once

#include <cstddef>
#include <string_view>

namespace caseless {

// What a search for an ASCII key saw of the text on its way.
struct AsciiSearchOutcome {
    bool found = false;
    // The search read every byte of [0, examinedEnd); examinedAreAscii tells whether all of them were
    // ASCII. A search that finds the key stops early; one that does not reads nearly the whole text.
    std::size_t examinedEnd = 0;
    bool examinedAreAscii = true;
};

// Looks for `foldedKey` anywhere in `text`, letters compared without regard to case. The key is
// ASCII, not empty, and already folded (letters in lower case); text bytes outside ASCII match
// nothing. Filters starts on the key's first and last byte, sixty-four at a time where the
// processor has AVX2, sixteen or thirty-two where it has SSE2, byte by byte elsewhere.
AsciiSearchOutcome searchFoldedAscii(std::string_view text, std::string_view foldedKey);

// The same search one byte at a time, on any processor.
AsciiSearchOutcome searchFoldedAsciiBytewise(std::string_view text, std::string_view foldedKey);

} // namespace caseless
