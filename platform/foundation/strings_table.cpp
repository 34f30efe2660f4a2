/*
 * Parses a .strings table by turning its bytes into UTF-8 and handing them to the property-list
 * reader. The bytes are tried as they are first. When that fails and the data is not binary, they
 * are tried again wrapped in braces, so bare key-value lines read as a text dictionary. Only
 * string values are copied into the table, as UTF-16.
 */
#include "foundation/strings_table.h"

#include "foundation/unicode.h"
#include "plist/reader.hpp"

#include <span>

namespace ns {

namespace {

std::optional<plist::Value> parseBytes(std::string_view bytes) {
    plist::ParseResult r = plist::parse(std::as_bytes(std::span(bytes.data(), bytes.size())));
    // Only a dictionary at the top level counts as a table; any other value is treated as failure.
    if (!r || r.value->kind() != plist::Kind::Dictionary)
        return std::nullopt;
    return std::move(r.value);
}

} // namespace

std::optional<StringsTable> parseStringsTable(std::string_view bytes) {
    std::string text(bytes);
    // Either mark order is accepted; decodeUtf16Bytes, given no endianness, takes the order from
    // the mark and drops it.
    bool utf16 = bytes.size() >= 2 &&
                 ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
    if (utf16) {
        auto decoded = unicode::decodeUtf16Bytes(bytes, std::nullopt);
        if (!decoded)
            return std::nullopt;
        text = unicode::encodeUtf8(*decoded);
    }
    auto dictionary = parseBytes(text);
    // The key-value form is the inside of a text-format dictionary.
    if (!dictionary && !bytes.starts_with("bplist")) {
        std::string_view body = text;
        // A UTF-8 byte-order mark is removed so it does not sit right after the added opening
        // brace.
        if (body.starts_with("\xEF\xBB\xBF"))
            body.remove_prefix(3);
        dictionary = parseBytes("{\n" + std::string(body) + "\n}");
    }
    if (!dictionary)
        return std::nullopt;
    StringsTable table;
    // Keys and values decode leniently, so malformed bytes become U+FFFD instead of losing the
    // entry; when two keys decode alike, emplace keeps the first.
    for (const auto& [key, value] : *dictionary->dictionary())
        if (const std::string* s = value.string())
            table.emplace(unicode::decodeUtf8Lenient(key), unicode::decodeUtf8Lenient(*s));
    return table;
}

} // namespace ns
