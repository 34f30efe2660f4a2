#pragma once
// Converting between bytes and the platform's UTF-16 text in the string encodings the
// stand-in offers: ASCII, UTF-8, Latin-1 and UTF-16 (with a byte-order mark, big- and
// little-endian).
#include "foundation/foundation_types.h"

#include <optional>
#include <string>
#include <string_view>

namespace ns {

// Nothing when the bytes are not valid in the encoding (or the encoding is not offered). A
// leading UTF-8 byte-order mark is dropped.
std::optional<std::u16string> decodeText(std::string_view bytes, NSStringEncoding encoding);

// Nothing when a character cannot be written in the encoding, unless `lossy`, which writes "?"
// in its place. UTF-8 writes a lone surrogate as U+FFFD (the text has no better form).
std::optional<std::string> encodeText(std::u16string_view text, NSStringEncoding encoding, bool lossy);

bool isSupportedEncoding(NSStringEncoding encoding);

} // namespace ns
