#pragma once
// One value of a property list by its key path, and its description as a script writes it.
#include "plist/value.hpp"

#include <string>
#include <string_view>

namespace brimoltsim {

struct PlistLookup {
    const plist::Value* value = nullptr; // nothing when the path leads nowhere
    std::string failure;                 // why, then: "no key \"x\" in the dictionary at a.b"
};

// Follows a key path: dictionary keys and array indices (from 0) joined by dots ("readMark",
// "items.0.label"); "." alone is the whole list.
PlistLookup lookUpKeyPath(const plist::Value& root, std::string_view keyPath);

// true or false; numbers in decimal (reals as short as they read back the same); text as it
// is; data as <hex bytes>; dates as 2014-01-01T09:41:00Z; arrays as (a, b); dictionaries as
// {key = value; ...}.
std::string describePlistValue(const plist::Value& value);

// "a boolean", "a string", ...
std::string plistKindName(plist::Kind kind);

} // namespace brimoltsim
