// Reads the old text property-list format: { key = value; }, ( a, b ), "strings", <0a1b> data.
#pragma once

#include "plist/value.hpp"
#include "read_context.hpp"

#include <optional>
#include <string_view>

namespace plist::detail {

std::optional<Value> readOpenStep(std::string_view text, ReadContext& context);

} // namespace plist::detail
