/*
 * Builds once the table of texts, keys and expected answers that the in-memory and file search
 * tests share. The helpers frame keys the way records are laid out, and the cases cover the key's
 * position, case changes, splits by line breaks, non-ASCII and multi-character foldings,
 * look-alike ASCII punctuation, invalid bytes around or inside a match, the empty key, and keys
 * that are not UTF-8. Each entry also gives whether its text is valid UTF-8.
 */
#include "search_cases.h"

namespace caseless::testing {
namespace {

// Keys shaped like bulletin keys, and records in the record file's own layout.
const std::string key = "3EB0C4A1F2D95B7E8C6AF";
// All three keys are 21 characters long and differ from one another from the first character on.
const std::string other = "9F81A0C3D2E4B5A6C7D8E";
const std::string third = "A0B1C2D3E4F5061728394";

// Only A to Z are changed; digits and any non-ASCII bytes pass through untouched.
std::string lower(std::string text) {
    for (char& character : text) {
        if (character >= 'A' && character <= 'Z')
            character = static_cast<char>(character - 'A' + 'a');
    }
    return text;
}

// The first key goes in bare and each later one is wrapped in "\r\n" on both sides, so record({a,
// b, c}) gives "a\r\nb\r\n\r\nc\r\n", with "\r\n\r\n" between the later keys. An empty list gives
// an empty string.
std::string record(std::initializer_list<std::string> keys) {
    std::string text;
    bool first = true;
    for (const std::string& each : keys) {
        text += first ? each : "\r\n" + each + "\r\n";
        first = false;
    }
    return text;
}

} // namespace

const std::vector<SearchCase>& searchCases() {
    // The function-local static is built on first use and then shared by every caller, so the
    // table must not be changed.
    static const std::vector<SearchCase> cases = {
        {"the first key alone", key, key, true, true},
        {"key at the start", record({key, other, third}), key, true, true},
        {"key in the middle", record({other, key, third}), key, true, true},
        {"key at the end", record({other, third, key}), key, true, true},
        {"recorded in lower case, asked in upper", record({other, lower(key)}), key, true, true},
        {"recorded in upper case, asked in mixed", record({other, key}), "3eB0c4A1f2D95b7E8c6Af", true, true},
        {"absent key", record({other, third}), key, false, true},
        {"last character differs", record({other, key.substr(0, 20) + "E"}), key, false, true},
        {"first character differs", record({other, "4" + key.substr(1)}), key, false, true},
        {"key longer than the text", key.substr(0, 20), key, false, true},
        {"empty text", "", key, false, true},
        {"key inside a longer run of text", "xx" + lower(key) + "yy", key, true, true},
        {"key split by the framing of two keys", key.substr(0, 10) + "\r\n\r\n" + key.substr(10), key, false,
         true},
        {"key split by the first line break", key.substr(0, 10) + "\r\n" + key.substr(10), key, false, true},
        {"non-ASCII key in other case",
         record({other, "\u00C9COLE-\u03A3\u039F\u03A6\u038A\u0391-\u041F\u0420\u0418"}),
         "\u00E9cole-\u03C3\u03BF\u03C6\u03AF\u03B1-\u043F\u0440\u0438", true, true},
        {"final sigma matches sigma", "\u039F\u0394\u03A5\u03A3\u03A3\u0395\u03A5\u03A3",
         "\u03BF\u03B4\u03C5\u03C3\u03C3\u03B5\u03C5\u03C2", true, true},
        {"four-byte letters in other case", "x\U00010400\U00010401y", "\U00010428\U00010429", true, true},
        {"Kelvin sign in the text matches k", "\u212Aey-1", "KEY-1", true, true},
        {"Kelvin sign in the key matches K", record({other, "KEY-1"}), "\u212Aey-1", true, true},
        {"long s matches s", "\u017Ftar", "STAR", true, true},
        {"sharp s matches ss", "STRASSE", "stra\u00DFe", true, true},
        {"ss matches sharp s", "Stra\u00DFe", "STRASSE", true, true},
        {"capital sharp s matches ss", "STRA\u1E9EE", "strasse", true, true},
        {"a match begins inside sharp s", "Gro\u00DF-7", "s-7", true, true},
        {"a match ends inside sharp s", "Gro\u00DF-7", "ros", true, true},
        {"sharp s is two s, not one", "Gro\u00DFen", "grosen", false, true},
        {"ligature fi is not fi", "\uFB01le", "file", false, true},
        {"dotted capital I is not i", "\u0130stanbul", "istanbul", false, true},
        {"ASCII neighbours of letters are not letters", "a`b{c", "A@B[C", false, true},
        {"letters are not their ASCII neighbours", "A@B[C", "a`b{c", false, true},
        {"invalid bytes around the key", "\xFF\xC3" + key + "\x80", lower(key), true, false},
        {"invalid byte where the key would be", key.substr(0, 9) + "\xFF" + key.substr(9), key, false, false},
        {"key right after a lead byte without continuation", "\xC3" + key, key, true, false},
        {"non-ASCII key after a cut-off character", "\xE2\x84\u00C9COLE", "\u00E9cole", true, false},
        {"invalid bytes after the key", key + "\r\n\xED\xA0\x80", key, true, false},
        {"empty key", key, "", false, true},
        {"malformed key, same bytes",
         "x\xFF"
         "ab",
         "\xFF"
         "ab",
         true, false},
        {"malformed key, other case",
         "x\xFF"
         "ab",
         "\xFF"
         "AB",
         false, false},
    };
    return cases;
}

} // namespace caseless::testing
