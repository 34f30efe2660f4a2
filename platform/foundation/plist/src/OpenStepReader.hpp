// Reads the old text property-list format: { key = value; }, ( a, b ), "strings", <0a1b> data.
#pragma once

#include "ReadContext.hpp"
#include "plist/Value.hpp"

#include <optional>
#include <string_view>

namespace plist::detail {

std::optional<Value> readOpenStep(std::string_view text, ReadContext& context);

} // namespace plist::detail
