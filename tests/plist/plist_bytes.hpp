// Views of test inputs as the bytes parse() takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace plist::testing {

inline std::span<const std::byte> bytesOf(std::string_view text) {
    return std::as_bytes(std::span(text));
}

inline std::span<const std::byte> bytesOf(const std::vector<std::uint8_t>& bytes) {
    return std::as_bytes(std::span(bytes));
}

} // namespace plist::testing
