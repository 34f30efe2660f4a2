#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace caseless {

// A key made ready for the case-blind search: its characters folded, and the way to search it.
class SearchKey {
  public:
    enum class Kind {
        Empty,     // the empty key, which is never found
        Ascii,     // folds to ASCII only: the fast byte search applies
        Unicode,   // folds to at least one character outside ASCII
        Malformed, // not well-formed UTF-8: it has no characters to fold and is compared byte for byte
    };

    explicit SearchKey(std::string_view key);

    Kind kind() const { return kind_; }
    std::string_view original() const { return original_; }
    // The folded key as UTF-8; for Kind::Ascii that is one lower-case byte per key byte.
    std::string_view foldedUtf8() const { return foldedUtf8_; }
    // The folded key as code points (Ascii and Unicode kinds): each key character's folding in
    // turn, so that a character folding to two ("ß" to "ss") gives two.
    const std::vector<char32_t>& foldedCodePoints() const { return foldedCodePoints_; }
    // For Kind::Ascii: the UTF-8 forms of the characters outside ASCII whose folding holds one of
    // the key's letters (the Kelvin sign folds to k; the long s to s; the sharp s to ss). Only
    // where the text holds one of them can it match the key other than through ASCII bytes.
    const std::vector<std::string>& nonAsciiVariants() const { return nonAsciiVariants_; }

  private:
    std::string_view original_;
    Kind kind_ = Kind::Empty;
    std::string foldedUtf8_;
    std::vector<char32_t> foldedCodePoints_;
    std::vector<std::string> nonAsciiVariants_;
};

} // namespace caseless
