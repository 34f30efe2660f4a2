#pragma once

#include <cstddef>

namespace caseless {

// How many bytes at the start of [bytes, bytes + size) are ASCII (below 0x80).
std::size_t asciiPrefixLength(const unsigned char* bytes, std::size_t size);

} // namespace caseless
