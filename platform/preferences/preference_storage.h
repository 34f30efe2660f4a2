#pragma once
// Where the Settings side keeps the rows' values: one property-list dictionary per domain,
// /var/mobile/Library/Preferences/<domain>.plist, written whole and atomically, and the
// Darwin notification a row names posted once its value is stored.
#include "runtime/runtime.h"

#include <optional>
#include <string>
#include <string_view>

namespace preferences {

// The file of a domain; nullopt for a name that is no plain file name (empty, "." or "..", or
// holding "/"), which would put the file outside the preferences folder.
std::optional<std::string> preferenceFilePath(std::string_view domain);

// The value stored under `key` in the domain's file; nil when the file, its dictionary or the
// key is missing.
objc::Ref<> readPreference(std::string_view domain, std::string_view key);

// Stores `value` under `key` (nil removes the key), keeping the file's other keys; a missing
// file, or one that is not a dictionary, starts anew. The file is replaced atomically. Answers
// whether it was written.
bool writePreference(std::string_view domain, std::string_view key, objc::id value);

// Posts a notification name on the Darwin centre; nothing for an empty name.
void postDarwinNotification(std::string_view name);

// A row's stored value: its "defaults" domain and "key", else its "default" property.
objc::Ref<> readSpecifierPreference(objc::id specifier);
// Stores a row's value in its domain and, once written, posts its "PostNotification".
// Answers false (nothing posted) when the row names no domain or key, or the write failed.
bool writeSpecifierPreference(objc::id specifier, objc::id value);

} // namespace preferences
