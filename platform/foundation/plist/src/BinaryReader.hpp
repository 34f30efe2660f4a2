// Reads a binary property list ("bplist00").
#pragma once

#include "ReadContext.hpp"
#include "plist/Value.hpp"

#include <cstdint>
#include <optional>
#include <span>

namespace plist::detail {

std::optional<Value> readBinary(std::span<const std::uint8_t> bytes, ReadContext& context);

} // namespace plist::detail
