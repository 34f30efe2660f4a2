#pragma once
// Whole-file property-list reading and atomic writing on host paths.
#include "plist/value.hpp"

#include <filesystem>
#include <optional>

namespace messenger {

// The file's root value, or nothing when it is missing or does not read as a property list.
std::optional<plist::Value> readPlistFile(const std::filesystem::path& hostPath);
// Writes the value as an XML property list through a temporary file that then takes the
// file's place; creates missing parent folders. False when the write fails.
bool writePlistFile(const std::filesystem::path& hostPath, const plist::Value& value);

} // namespace messenger
