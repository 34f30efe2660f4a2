/*
 * Implements NSString-style search, replace and split over UTF-16 code units. findText cuts the
 * searched range out of the text and runs one search rule (forwards, backwards or anchored) on it.
 * For case-insensitive search it runs that rule on case-folded copies of scope and needle, then
 * maps the folded match back through FoldedText::source. replaceAll and splitText both walk left
 * to right with find from a moving position, so occurrences never overlap.
 */
#include "foundation/string_search.h"

#include "foundation/unicode.h"

namespace ns {

using objc::NSNotFound;
using objc::NSRange;

NSRange findText(std::u16string_view text, std::u16string_view needle, NSStringCompareOptions options,
                 NSRange within) {
    const NSRange none{NSNotFound, 0};
    if (needle.empty())
        return none;
    // within.location must not exceed text.size(), or substr throws std::out_of_range; a length
    // running past the end is clipped.
    std::u16string_view scope = text.substr(within.location, within.length);
    bool backwards = options & NSBackwardsSearch;
    bool anchored = options & NSAnchoredSearch;

    // Gives an offset in hay or npos. Anchored forwards tests only offset 0; anchored backwards
    // tests only hay.size() - pin.size(), e.g. hay "abcab", pin "ab" gives 3. The size check above
    // keeps that subtraction from wrapping.
    auto search = [&](std::u16string_view hay, std::u16string_view pin) -> std::size_t {
        if (pin.size() > hay.size())
            return std::u16string_view::npos;
        if (anchored) {
            std::size_t at = backwards ? hay.size() - pin.size() : 0;
            return hay.substr(at, pin.size()) == pin ? at : std::u16string_view::npos;
        }
        return backwards ? hay.rfind(pin) : hay.find(pin);
    };

    if (!(options & NSCaseInsensitiveSearch)) {
        std::size_t at = search(scope, needle);
        if (at == std::u16string_view::npos)
            return none;
        // Offsets found in scope are shifted by within.location to become indices of text.
        return {within.location + at, needle.size()};
    }
    // Scope and needle are folded by the same rule, so a folded needle can match text whose source
    // length differs from the needle's.
    unicode::FoldedText hay = unicode::fold(scope);
    std::u16string pin = unicode::fold(needle).text;
    std::size_t at = search(hay.text, pin);
    if (at == std::u16string_view::npos)
        return none;
    // If the match starts inside a multi-unit folding, such as the second "s" of "ß", start is the
    // index of that source code point.
    std::size_t start = hay.source[at];
    // The match ends with the source code point that produced its last folded unit (all of
    // it, when the match ends inside a one-to-many folding such as "ß" → "ss").
    std::size_t last = hay.source[at + pin.size() - 1];
    std::size_t next = at + pin.size();
    // Example: scope "aßb" folds to "assb" with source [0,1,1,2,3]; needle "as" matches at 0, last
    // is 1, next skips to 3, end is 2, and the range {0,2} covers "aß". The sentinel text.size()
    // at the end of source differs from every last, so the loop always stops.
    while (hay.source[next] == last)
        ++next;
    std::size_t end = hay.source[next];
    return {within.location + start, end - start};
}

std::u16string replaceAll(std::u16string_view text, std::u16string_view target,
                          std::u16string_view replacement) {
    // Without this, find of an empty target would hit at pos every time and never advance.
    if (target.empty())
        return std::u16string(text);
    std::u16string out;
    std::size_t pos = 0;
    while (true) {
        std::size_t hit = text.find(target, pos);
        if (hit == std::u16string_view::npos)
            break;
        out.append(text.substr(pos, hit - pos));
        out.append(replacement);
        // Resuming after the whole match keeps hits apart: "aaa" with target "aa" is replaced
        // once, leaving a trailing "a".
        pos = hit + target.size();
    }
    // The tail after the last hit, or the whole text when nothing matched.
    out.append(text.substr(pos));
    return out;
}

std::vector<std::u16string> splitText(std::u16string_view text, std::u16string_view separator) {
    std::vector<std::u16string> out;
    // An empty separator yields one piece, the whole text.
    if (separator.empty()) {
        out.emplace_back(text);
        return out;
    }
    std::size_t pos = 0;
    while (true) {
        std::size_t hit = text.find(separator, pos);
        if (hit == std::u16string_view::npos)
            break;
        out.emplace_back(text.substr(pos, hit - pos));
        pos = hit + separator.size();
    }
    // The last piece is always added, so "a," gives "a" and "", and empty text gives one empty
    // piece.
    out.emplace_back(text.substr(pos));
    return out;
}

} // namespace ns
