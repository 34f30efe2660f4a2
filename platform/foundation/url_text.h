#pragma once
// The parts of URL text the way NSURL reports them:
//   scheme "://" authority path ["?" query] ["#" fragment]
// The scheme is what precedes the first ":" when it is a valid scheme name; the authority
// follows "//"; the path is reported percent-decoded and without a trailing "/" (the root
// "/" stays). Text that holds characters a URL may not (space, non-ASCII, ...) or a "%" not
// followed by two hex digits is not a URL.
#include <optional>
#include <string>
#include <string_view>

namespace ns::url {

struct Parts {
    std::string scheme;                   // as written; "" when none
    std::optional<std::string> authority; // after "//"
    std::string rawPath;                  // percent-encoded, as written
    std::optional<std::string> query;
    std::optional<std::string> fragment;
};

bool isValid(std::string_view text);
Parts split(std::string_view text);
std::string join(const Parts& parts);

std::string percentDecode(std::string_view text);
// Escapes what may not stand in a path: everything but letters, digits and - . _ ~ ! $ & ' ( ) * + , ; = : @
// /
std::string percentEncodePath(std::string_view text);

// The decoded path: trailing "/" dropped (but for "/").
std::string decodedPath(const Parts& parts);

} // namespace ns::url
