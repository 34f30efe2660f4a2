/*
 * Encodes and decodes standard base64 with '=' padding. A table built at compile time maps each
 * byte to its 6-bit value, a white-space marker or an invalid marker. decodeBase64 skips white
 * space anywhere and packs every four symbols into three bytes. It completes a final group of two
 * or three symbols, with or without padding, as one or two bytes.
 */
#include "base64.hpp"

#include <array>
#include <cstdint>

namespace plist::detail {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Both markers lie above 63, so they can never clash with a symbol value.
constexpr std::uint8_t kWhiteSpace = 0xFE;
constexpr std::uint8_t kInvalid = 0xFF;

constexpr std::array<std::uint8_t, 256> makeDecodingTable() {
    std::array<std::uint8_t, 256> table{};
    table.fill(kInvalid);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<std::uint8_t>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    for (char c : {' ', '\t', '\n', '\r'})
        table[static_cast<std::uint8_t>(c)] = kWhiteSpace;
    return table;
}

constexpr std::array<std::uint8_t, 256> kDecodingTable = makeDecodingTable();

} // namespace

std::string encodeBase64(const Data& data) {
    std::string out;
    // Four characters for every started group of three bytes: 5 bytes reserve 8.
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        // Three bytes form 24 bits, which are split into four 6-bit alphabet indices.
        std::uint32_t group = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += kAlphabet[group >> 18];
        out += kAlphabet[(group >> 12) & 0x3F];
        out += kAlphabet[(group >> 6) & 0x3F];
        out += kAlphabet[group & 0x3F];
    }
    // One leftover byte gives two symbols plus "==", and two leftover bytes give three symbols
    // plus "=".
    std::size_t rest = data.size() - i;
    if (rest > 0) {
        std::uint32_t group = data[i] << 16;
        if (rest == 2)
            group |= data[i + 1] << 8;
        out += kAlphabet[group >> 18];
        out += kAlphabet[(group >> 12) & 0x3F];
        out += rest == 2 ? kAlphabet[(group >> 6) & 0x3F] : '=';
        out += '=';
    }
    return out;
}

std::optional<Data> decodeBase64(std::string_view text) {
    Data out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t group = 0;
    std::size_t symbols = 0; // symbols in the current group
    std::size_t padding = 0;
    for (char c : text) {
        std::uint8_t code = kDecodingTable[static_cast<std::uint8_t>(c)];
        if (code == kWhiteSpace)
            continue;
        // The table marks '=' invalid, so padding is recognised by the character itself.
        if (c == '=') {
            // Padding completes a group of two or three symbols, and only white space may follow.
            if (symbols + padding < 2)
                return std::nullopt;
            ++padding;
            if (symbols + padding > 4)
                return std::nullopt;
            continue;
        }
        // A symbol after any padding is refused, so only white space may follow '='.
        if (code == kInvalid || padding > 0)
            return std::nullopt;
        group = (group << 6) | code;
        if (++symbols == 4) {
            out.push_back(static_cast<std::uint8_t>(group >> 16));
            out.push_back(static_cast<std::uint8_t>(group >> 8));
            out.push_back(static_cast<std::uint8_t>(group));
            group = 0;
            symbols = 0;
        }
    }
    // Padding, when present, must fill the group to exactly four: "AB==" is accepted but "AB=" is
    // refused.
    if (padding > 0 && symbols + padding != 4)
        return std::nullopt;
    // Unpadded leftovers are decoded: two symbols carry 12 bits, which give one byte, and three
    // symbols carry 18 bits, which give two bytes. The bits left over are dropped without being
    // checked, and a single leftover symbol is refused.
    switch (symbols) {
    case 0:
        break;
    case 2:
        out.push_back(static_cast<std::uint8_t>(group >> 4));
        break;
    case 3:
        out.push_back(static_cast<std::uint8_t>(group >> 10));
        out.push_back(static_cast<std::uint8_t>(group >> 2));
        break;
    default:
        return std::nullopt;
    }
    return out;
}

} // namespace plist::detail
