#pragma once

#include <cstddef>
#include <optional>
#include <span>

namespace caseless {

// Whether `descriptor` is open on a regular file; false, with errno telling why, for a descriptor
// that is not open (EBADF), a folder (EISDIR) or anything else (a pipe, a device: EINVAL).
bool isRegularFile(int descriptor);

// Reads the next bytes of the file until `buffer` is full or the file ends, and returns how many
// were read: fewer than the buffer holds only at the end of the file. nullopt on a read error
// (errno).
std::optional<std::size_t> readInto(int descriptor, std::span<char> buffer);

} // namespace caseless
