#pragma once

#include "caseless/case_insensitive_search.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace caseless {

// Large enough that the read calls cost little beside the search, small enough to stay in the
// processor's cache between the read and the search.
inline constexpr std::size_t fileScanBufferSize = 128 * 1024;

// Reads the file open at `descriptor` from its offset to its end through one buffer of
// `bufferSize` bytes (more when the key needs it), searching each refill together with the tail of
// the one before; see file_search.h. With `checkUtf8` the result also tells whether the text is
// valid UTF-8.
std::optional<KeySearchResult> scanFileForKey(int descriptor, std::string_view key, bool checkUtf8,
                                              std::size_t bufferSize = fileScanBufferSize);

} // namespace caseless
