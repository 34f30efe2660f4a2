/*
 * Applies path-string rules to UTF-16 text without looking at a file system. Most functions first
 * run their input through standardSlashes, which collapses repeated slashes and drops a trailing
 * one, then split on the last '/' or '.' found with rfind. components works on the raw text
 * instead, adding a "/" entry for a leading slash and, in some cases, a trailing one. Tilde
 * expansion takes the home directory as an argument.
 */
#include "foundation/path_components.h"

namespace ns::path {

std::u16string standardSlashes(std::u16string_view path) {
    std::u16string out;
    out.reserve(path.size());
    for (char16_t c : path) {
        // Each '/' that directly follows another is skipped: "a//b" becomes "a/b".
        if (c == u'/' && !out.empty() && out.back() == u'/')
            continue;
        out += c;
    }
    // The size check keeps the root: "/" stays "/", while "a/" becomes "a".
    if (out.size() > 1 && out.back() == u'/')
        out.pop_back();
    return out;
}

std::u16string appendingComponent(std::u16string_view path, std::u16string_view component) {
    // With no base path the component alone is standardised, so "" plus "x/" gives "x".
    if (path.empty())
        return standardSlashes(component);
    std::u16string joined(path);
    // An empty component adds nothing, so the result is just the standardised path.
    if (!component.empty()) {
        joined += u'/';
        joined += component;
    }
    return standardSlashes(joined);
}

std::u16string lastComponent(std::u16string_view path) {
    std::u16string p = standardSlashes(path);
    // "" and "/" are their own last component.
    if (p.size() <= 1)
        return p;
    auto slash = p.rfind(u'/');
    // "a/b.txt" gives "b.txt"; a path with no slash is returned whole.
    return slash == std::u16string::npos ? p : p.substr(slash + 1);
}

std::u16string deletingLastComponent(std::u16string_view path) {
    std::u16string p = standardSlashes(path);
    if (p == u"/")
        return p;
    auto slash = p.rfind(u'/');
    // "file" has no parent and gives "", while "/a" gives the root "/".
    if (slash == std::u16string::npos)
        return u"";
    if (slash == 0)
        return u"/";
    return p.substr(0, slash);
}

namespace {
// Index of the extension's "." in the last component of a standardised path, or npos.
std::size_t extensionDot(const std::u16string& p) {
    auto slash = p.rfind(u'/');
    std::size_t start = slash == std::u16string::npos ? 0 : slash + 1;
    auto dot = p.rfind(u'.');
    // dot <= start rejects both a leading dot (".profile") and a dot in an earlier component,
    // since "a.b/c" finds the dot before the component start. A dot in last place ("a.") is
    // rejected as well.
    if (dot == std::u16string::npos || dot <= start || dot + 1 == p.size())
        return std::u16string::npos;
    return dot;
}
} // namespace

std::u16string extension(std::u16string_view path) {
    std::u16string p = standardSlashes(path);
    auto dot = extensionDot(p);
    return dot == std::u16string::npos ? u"" : p.substr(dot + 1);
}

std::u16string deletingExtension(std::u16string_view path) {
    std::u16string p = standardSlashes(path);
    auto dot = extensionDot(p);
    return dot == std::u16string::npos ? p : p.substr(0, dot);
}

std::optional<std::u16string> appendingExtension(std::u16string_view path, std::u16string_view ext) {
    std::u16string p = standardSlashes(path);
    if (p.empty() || p == u"/" || ext.find(u'/') != std::u16string_view::npos)
        return std::nullopt;
    // An empty extension returns the standardised path without adding a dot.
    if (ext.empty())
        return p;
    p += u'.';
    p += ext;
    return p;
}

std::u16string expandingTilde(std::u16string_view path, std::u16string_view home) {
    // Only "~" alone or "~/..." expands; "~user" and paths with a tilde later in them are returned
    // unchanged.
    if (path.empty() || path[0] != u'~' || (path.size() > 1 && path[1] != u'/'))
        return std::u16string(path);
    std::u16string out(home);
    // With home "/h", "~/x" becomes "/h/x" and "~" becomes "/h".
    out += path.substr(1);
    return standardSlashes(out);
}

std::vector<std::u16string> components(std::u16string_view path) {
    std::vector<std::u16string> out;
    if (path.empty())
        return out;
    if (path[0] == u'/')
        out.emplace_back(u"/");
    std::size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && path[i] == u'/')
            ++i;
        std::size_t start = i;
        while (i < path.size() && path[i] != u'/')
            ++i;
        // Empty runs between slashes produce no component.
        if (i > start)
            out.emplace_back(path.substr(start, i - start));
    }
    // A trailing slash adds "/" only when there are at least two entries already: "/a/" gives
    // ["/", "a", "/"], but "a/" gives ["a"].
    if (path.size() > 1 && path.back() == u'/' && out.size() > 1)
        out.emplace_back(u"/");
    return out;
}

bool isAbsolute(std::u16string_view path) {
    // A leading '~' counts as absolute, without any expansion.
    return !path.empty() && (path[0] == u'/' || path[0] == u'~');
}

} // namespace ns::path
