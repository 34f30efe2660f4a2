#pragma once
// Reading a localisation table ("<Table>.strings"): the old text form of key-value lines
//
//   /* comment */
//   "key" = "value";
//
// in UTF-8 or in UTF-16 with a byte-order mark, or a property-list dictionary (XML, binary or
// text with braces). Entries whose value is not a string are left out. Nothing when the file
// is neither.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ns {

using StringsTable = std::unordered_map<std::u16string, std::u16string>;

std::optional<StringsTable> parseStringsTable(std::string_view bytes);

} // namespace ns
