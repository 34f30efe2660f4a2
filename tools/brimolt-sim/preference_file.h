#pragma once
// Preference files as the Settings app leaves them: /var/mobile/Library/Preferences/<domain>.plist,
// a dictionary written whole, in XML, by replacing the old file at once.
#include "plist/value.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace sim {
class Device;
}

namespace brimoltsim {

// "/var/mobile/Library/Preferences/<domain>.plist"
std::string preferenceFilePath(std::string_view domain);

// A value written in a script as <type> <text>: bool (YES/NO, true/false, 1/0), int (decimal,
// optionally signed), real, string. Nothing when the text does not fit the type or the type
// is unknown.
std::optional<plist::Value> preferenceValue(std::string_view type, std::string_view text);

// Sets one key of the domain, keeping the other keys of a readable file (an unreadable one,
// or one that holds no dictionary, is replaced). Throws std::runtime_error when it cannot write.
void setPreference(sim::Device& device, std::string_view domain, const std::string& key,
                   const plist::Value& value);

// The value as the Settings app would show it: YES/NO, numbers, strings in quotes.
std::string describePreferenceValue(const plist::Value& value);

} // namespace brimoltsim
