// Reads a binary property list ("bplist00").
#pragma once

#include "plist/value.hpp"
#include "read_context.hpp"

#include <cstdint>
#include <optional>
#include <span>

namespace plist::detail {

std::optional<Value> readBinary(std::span<const std::uint8_t> bytes, ReadContext& context);

} // namespace plist::detail
