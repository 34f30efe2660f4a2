/*
 * Chooses the output format for a value: XML when every string and dictionary key in it can appear
 * as XML text, binary otherwise. xmlCanCarry walks the tree with an explicit stack and hands each
 * string and key to xmlCanCarryText.
 */
#include "plist/writer.hpp"

#include "plist/binary_writer.hpp"
#include "plist/xml_writer.hpp"
#include "utf8.hpp"

#include <cstdint>
#include <vector>

namespace plist {

bool xmlCanCarryText(std::string_view text) {
    std::size_t position = 0;
    while (position < text.size()) {
        auto byte = static_cast<std::uint8_t>(text[position]);
        if (byte < 0x80) {
            // XML 1.0 allows no control characters below 0x20 except tab, newline and carriage
            // return.
            if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r')
                return false;
            ++position;
            continue;
        }
        // Bytes that are not UTF-8 are written as U+FFFD, which XML carries.
        std::optional<char32_t> codePoint = detail::decodeUtf8(text, position);
        // An undecodable byte is stepped over alone, and the bytes after it are checked afresh.
        if (!codePoint)
            ++position;
        else if (*codePoint == 0xFFFE || *codePoint == 0xFFFF)
            return false;
    }
    return true;
}

bool xmlCanCarry(const Value& root) {
    std::vector<const Value*> pending{&root};
    while (!pending.empty()) {
        const Value* value = pending.back();
        pending.pop_back();
        // Integers, reals, booleans, dates and data hold no text and pass without a check.
        if (const std::string* text = value->string()) {
            if (!xmlCanCarryText(*text))
                return false;
        } else if (const Array* array = value->array()) {
            for (const Value& element : *array)
                pending.push_back(&element);
        } else if (const Dictionary* dictionary = value->dictionary()) {
            for (const Dictionary::Entry& entry : *dictionary) {
                if (!xmlCanCarryText(entry.first))
                    return false;
                pending.push_back(&entry.second);
            }
        }
    }
    return true;
}

std::string write(const Value& root) {
    // A string holding the byte 0x01, for example, sends the whole value to the binary writer.
    return xmlCanCarry(root) ? writeXML(root) : writeBinary(root);
}

} // namespace plist
