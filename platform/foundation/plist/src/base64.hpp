// Base64 (standard alphabet, '=' padding) as XML property lists carry data.
#pragma once

#include "plist/value.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace plist::detail {

std::string encodeBase64(const Data& data);

// White space anywhere is skipped. The last group may go without its padding; anything else that is
// not base64 yields nothing.
std::optional<Data> decodeBase64(std::string_view text);

} // namespace plist::detail
