/*
 * Splits, joins, validates and percent-codes URL text as bytes. split peels off the scheme, then
 * the fragment, then the query, then the authority, and leaves the path as written. join puts the
 * same parts back in order, so joining the parts of split text gives that text back. percentDecode
 * and decodedPath turn the written path into the reported one, and percentEncodePath goes the
 * other way.
 */
#include "foundation/url_text.h"

namespace ns::url {

namespace {

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
int hexValue(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Callers treat a negative value as "not a hex digit".
    return -1;
}

bool isPathCharacter(char c) {
    // Unreserved characters plus the sub-delimiters, ":", "@" and "/".
    return isAlpha(c) || isDigit(c) ||
           std::string_view("-._~!$&'()*+,;=:@/").find(c) != std::string_view::npos;
}

// Gives the index of the colon ending a scheme name (a letter, then letters, digits, "+", "-" or
// "."): "mailto:x" gives 6 and "c:/x" gives 1, while "1a:b", "a b:c" and text without a colon give
// npos.
std::size_t schemeEnd(std::string_view text) {
    if (text.empty() || !isAlpha(text[0]))
        return std::string_view::npos;
    for (std::size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == ':')
            return i;
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.')
            return std::string_view::npos;
    }
    return std::string_view::npos;
}

} // namespace

bool isValid(std::string_view text) {
    if (text.empty())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // A "%" needs two hex digits after it, so "a%4" at the end and "%zz" are refused.
            if (i + 2 >= text.size() || hexValue(text[i + 1]) < 0 || hexValue(text[i + 2]) < 0)
                return false;
            continue;
        }
        // Besides path characters, only "?", "#", "[" and "]" pass; space, other ASCII and any
        // byte above 0x7F make the text invalid.
        if (isPathCharacter(c) || c == '?' || c == '#' || c == '[' || c == ']')
            continue;
        return false;
    }
    return true;
}

Parts split(std::string_view text) {
    Parts p;
    std::size_t colon = schemeEnd(text);
    if (colon != std::string_view::npos) {
        p.scheme = std::string(text.substr(0, colon));
        // The scheme is removed first, so later searches only see what follows its colon.
        text.remove_prefix(colon + 1);
    }
    // The fragment is cut first and takes everything after the first "#", so a "?" inside it stays
    // in the fragment.
    if (auto hash = text.find('#'); hash != std::string_view::npos) {
        p.fragment = std::string(text.substr(hash + 1));
        text = text.substr(0, hash);
    }
    if (auto question = text.find('?'); question != std::string_view::npos) {
        p.query = std::string(text.substr(question + 1));
        text = text.substr(0, question);
    }
    if (text.starts_with("//")) {
        text.remove_prefix(2);
        std::size_t slash = text.find('/');
        p.authority = std::string(text.substr(0, slash));
        text = slash == std::string_view::npos ? std::string_view() : text.substr(slash);
    }
    p.rawPath = std::string(text);
    return p;
}

std::string join(const Parts& parts) {
    std::string out;
    // Parts are emitted in written order; the optionals separate absent from empty, so "a?" keeps
    // its "?".
    if (!parts.scheme.empty())
        out += parts.scheme + ":";
    if (parts.authority)
        out += "//" + *parts.authority;
    out += parts.rawPath;
    if (parts.query)
        out += "?" + *parts.query;
    if (parts.fragment)
        out += "#" + *parts.fragment;
    return out;
}

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Malformed escapes are copied as they stand; a valid one may decode to any byte,
        // including 0 from "%00".
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string percentEncodePath(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        if (isPathCharacter(c)) {
            out += c;
        } else {
            // Escaping uses the unsigned byte value: a space becomes "%20" and byte 0xC3 becomes
            // "%C3".
            auto b = static_cast<unsigned char>(c);
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

std::string decodedPath(const Parts& parts) {
    std::string path = percentDecode(parts.rawPath);
    // Slashes are trimmed after decoding, so "/a/%2F" gives "/a"; the size test keeps the root
    // "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace ns::url
