// Reads an XML property list (parsed by pugixml, walked by us).
#pragma once

#include "plist/value.hpp"
#include "read_context.hpp"

#include <cstdint>
#include <optional>
#include <span>

namespace plist::detail {

std::optional<Value> readXml(std::span<const std::uint8_t> bytes, ReadContext& context);

} // namespace plist::detail
