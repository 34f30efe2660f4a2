#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace brimolt::bench {

// The read the record decision makes, and nothing else: open the file, read it from the start
// through one 128 KiB buffer until it ends, close it. Answers the number of bytes read; nullopt
// when the file cannot be opened or read.
std::optional<std::uint64_t> readWholeFile(const std::string& path);

} // namespace brimolt::bench
