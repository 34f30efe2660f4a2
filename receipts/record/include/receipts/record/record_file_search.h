#pragma once

#include "receipts/record/case_insensitive_search.h"

#include <optional>
#include <string>
#include <string_view>

namespace brimolt::record {

// The case-blind search of a key in the whole text of a file (see case_insensitive_search.h), read
// from its start on every call and kept nowhere between calls. The file is read through one
// buffer of fixed size, each refill keeping the last bytes of the one before so that no match is
// missed at the seams; the file is never copied whole into memory. An empty file contains no key.
// A file that is removed, renamed or grows while it is read is read as it was opened; one cut
// shorter meanwhile is read up to its new end.

// Whether the file's text contains the key; nullopt, with errno telling why, when the file cannot
// be opened or read (it does not exist, is not readable, is not a regular file).
std::optional<bool> fileContainsKey(const std::string& path, std::string_view key);

// The same search, also telling whether the file's whole text is well-formed UTF-8 so that a
// caller can refuse a damaged file; for an ASCII key the check rides along the search.
std::optional<KeySearchResult> searchRecordFile(const std::string& path, std::string_view key);

} // namespace brimolt::record
