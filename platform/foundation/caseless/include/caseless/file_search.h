#pragma once
// The case-blind search of a key in the text of an open file (see case_insensitive_search.h), for
// a file too large to be read into a string first: [NSFileHandle fileDescriptor] gives the
// descriptor.
//
// The text is read from the descriptor's offset to the end of the file, on every call, through
// one buffer of fixed size, each refill keeping the last bytes of the one before so that no match
// is missed at the seams; the file is never copied whole into memory and nothing is kept between
// calls. The descriptor stays open, at the offset where reading stopped. An empty file contains
// no key. A file that is removed, renamed or grows while it is read is read as it was opened; one
// cut shorter meanwhile is read up to its new end.
#include "caseless/case_insensitive_search.h"

#include <optional>
#include <string_view>

namespace caseless {

// Whether the file's text contains the key; nullopt, with errno telling why, when the descriptor
// is not open for reading or not open on a regular file (a folder, a pipe), or a read fails.
std::optional<bool> fileContainsKey(int descriptor, std::string_view key);

// The same search, also telling whether the file's whole text is well-formed UTF-8 so that a
// caller can refuse a damaged file; for an ASCII key the check rides along the search.
std::optional<KeySearchResult> searchFile(int descriptor, std::string_view key);

} // namespace caseless
