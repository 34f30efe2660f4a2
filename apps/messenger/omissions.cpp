/*
 * Parses omission entries into a set of class names and a set of (class, member) pairs, then
 * answers lookups against them. Class methods are stored with their leading "+", and instance
 * variables share the method set.
 */
#include "omissions.h"

namespace messenger {

namespace {
std::string_view trim(std::string_view s) {
    // Only spaces and tabs are trimmed; other whitespace stays part of the entry.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}
} // namespace

Omissions Omissions::parse(const std::vector<std::string>& entries) {
    Omissions o;
    for (const std::string& raw : entries) {
        std::string_view entry = trim(raw);
        // Blank entries are ignored.
        if (entry.empty())
            continue;
        auto space = entry.find_first_of(" \t");
        // An entry with no space or tab names a whole class.
        if (space == std::string_view::npos) {
            o.classes_.emplace(entry);
            continue;
        }
        std::string_view cls = entry.substr(0, space);
        // The text after the first gap is trimmed, so "WAChat   +shared" stores ("WAChat",
        // "+shared").
        std::string_view member = trim(entry.substr(space));
        if (!member.empty())
            o.members_.emplace(std::string(cls), std::string(member));
    }
    return o;
}

bool Omissions::omitsClass(std::string_view cls) const {
    return classes_.find(cls) != classes_.end();
}

bool Omissions::omitsMethod(std::string_view cls, std::string_view selector) const {
    // Each lookup builds a pair of owned strings to search with.
    return members_.count(std::pair<std::string, std::string>(cls, selector)) != 0;
}

bool Omissions::omitsClassMethod(std::string_view cls, std::string_view selector) const {
    // The "+" is prefixed to match the written form: omitsClassMethod("A", "b") looks up ("A",
    // "+b").
    return members_.count(std::pair<std::string, std::string>(cls, "+" + std::string(selector))) != 0;
}

bool Omissions::omitsIvar(std::string_view cls, std::string_view ivar) const {
    // Variables and methods share one namespace because the method lookup is reused.
    return omitsMethod(cls, ivar);
}

} // namespace messenger
