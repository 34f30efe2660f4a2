#pragma once
// Foundation's objects as property-list values and back, and property-list files.
//
// Strings, numbers (booleans, integers and reals stay apart), dates, data, arrays and
// dictionaries with string keys convert; anything else (another object, a dictionary key that
// is not a string, nesting deeper than the readers accept) makes the whole conversion fail.
// Files are read in any of the formats plist::parse accepts and written as plist::write writes
// them: XML, or binary when XML cannot carry a string of the value.
#include "plist/value.hpp"
#include "runtime/runtime.h"

#include <optional>
#include <string_view>

namespace ns {

std::optional<plist::Value> toPropertyList(objc::id obj);
// Containers come back immutable, except the outermost, which is made of `rootClass` when one
// is given (NSMutableArray arrayWithContentsOfFile: makes a mutable array).
objc::Ref<> fromPropertyList(const plist::Value& value, objc::Class rootClass = nullptr);

// The file's root value; nothing when the file is missing, unreadable or damaged.
std::optional<plist::Value> readPropertyListFile(std::string_view devicePath);
// Writes `root` as a property list (plist::write); false when it does not convert or the write fails.
bool writePropertyListFile(std::string_view devicePath, objc::id root, bool atomically);

} // namespace ns
