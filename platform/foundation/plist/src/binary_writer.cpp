/*
 * Serializes a Value tree as a binary property list in the layout the reader expects.
 * BinaryWriter::write first has collect number every value and dictionary key breadth first,
 * giving index 0 to the root and recording each container's references. It then encodes the
 * objects in that order while noting their offsets, appends the offset table and ends with the
 * trailer. The reference and offset widths are the fewest bytes that hold the largest object index
 * and the table position. Keys and values are not shared, so each occurrence becomes its own
 * object.
 */
#include "plist/binary_writer.hpp"

#include "calendar_date.hpp"
#include "utf8.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace plist {

namespace {

constexpr std::string_view kHeader = "bplist00";

enum Marker : std::uint8_t {
    kFalse = 0x08,
    kTrue = 0x09,
    kInteger = 0x10,
    kReal8 = 0x23,
    kDate = 0x33,
    kData = 0x40,
    kAsciiString = 0x50,
    kUtf16String = 0x60,
    kArray = 0xA0,
    kDictionary = 0xD0,
};

// The number of bytes (1 to 8) that hold `value` unsigned.
std::size_t widthOf(std::uint64_t value) {
    // E.g. 299 needs 2 bytes and 0 needs 1; the loop stops at 8 so the shift never reaches 64
    // bits.
    std::size_t width = 1;
    while (width < 8 && (value >> (8 * width)) != 0)
        ++width;
    return width;
}

void appendBigEndian(std::string& out, std::uint64_t value, std::size_t width) {
    // Writes the low `width` bytes, most significant first; e.g. 300 with width 2 gives 01 2C.
    for (std::size_t i = width; i-- > 0;)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// An unsigned integer object of 1, 2, 4 or 8 bytes (8 bytes are read as signed, so values above
// INT64_MAX never come here).
void appendUnsigned(std::string& out, std::uint64_t value) {
    // The log2 of the byte width goes in the low nibble; e.g. 300 becomes 0x11 01 2C.
    std::size_t log2 = value <= 0xFF ? 0 : value <= 0xFFFF ? 1 : value <= 0xFFFFFFFF ? 2 : 3;
    out += static_cast<char>(kInteger | log2);
    appendBigEndian(out, value, std::size_t{1} << log2);
}

// A marker whose low nibble holds a count below 15, or 0xF followed by the count as an integer.
void appendCounted(std::string& out, std::uint8_t type, std::uint64_t count) {
    // E.g. an array of 20 elements gets 0xAF, then the count as the integer 0x10 0x14.
    if (count < 15) {
        out += static_cast<char>(type | count);
        return;
    }
    out += static_cast<char>(type | 0x0F);
    appendUnsigned(out, count);
}

void appendString(std::string& out, std::string_view text) {
    // Pure ASCII is stored one byte per character. Anything else is re-encoded as big-endian
    // UTF-16, whose count is in 16-bit units.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<std::uint8_t>(c) < 0x80; })) {
        appendCounted(out, kAsciiString, text.size());
        out.append(text);
        return;
    }
    std::vector<char16_t> units;
    units.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        std::optional<char32_t> codePoint = detail::decodeUtf8(text, position);
        // A byte that does not decode becomes the replacement character and is skipped alone, so
        // the rest of the text is still converted.
        if (!codePoint) {
            codePoint = detail::kReplacementCharacter;
            ++position;
        }
        if (*codePoint < 0x10000) {
            units.push_back(static_cast<char16_t>(*codePoint));
        } else {
            char32_t offset = *codePoint - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        }
    }
    appendCounted(out, kUtf16String, units.size());
    for (char16_t unit : units)
        appendBigEndian(out, unit, 2);
}

void appendInteger(std::string& out, const Integer& integer) {
    // A value that only fits unsigned is written as 16 bytes with a zero high half, which the
    // reader turns back into an unsigned value.
    if (integer.isLargeUnsigned()) {
        out += static_cast<char>(kInteger | 4);
        appendBigEndian(out, 0, 8);
        appendBigEndian(out, *integer.unsignedValue(), 8);
        return;
    }
    std::int64_t value = *integer.signedValue();
    // Negative values and those above 32 bits take the 8-byte form, which the reader treats as
    // signed; e.g. -1 becomes 0x13 and eight FF bytes.
    if (value < 0 || value > 0xFFFFFFFF) {
        out += static_cast<char>(kInteger | 3);
        appendBigEndian(out, static_cast<std::uint64_t>(value), 8);
        return;
    }
    // What remains fits in 1, 2 or 4 bytes and reads back as non-negative.
    appendUnsigned(out, static_cast<std::uint64_t>(value));
}

void appendDouble(std::string& out, std::uint8_t marker, double value) {
    out += static_cast<char>(marker);
    appendBigEndian(out, std::bit_cast<std::uint64_t>(value), 8);
}

// One object of the file: a value, or the text of a dictionary key.
struct Object {
    const Value* value;
    const std::string* key;
    std::vector<std::uint64_t> references; // of a container: its elements, or its keys then its values
};

class BinaryWriter {
  public:
    std::string write(const Value& root) {
        collect(root);
        // References hold object indexes, so the largest index sets their width; e.g. 300 objects
        // have index 299 at most, giving 2 bytes.
        std::size_t referenceWidth = widthOf(objects_.size() - 1);

        std::string out(kHeader);
        std::vector<std::uint64_t> offsets;
        offsets.reserve(objects_.size());
        for (const Object& object : objects_) {
            // Offsets are taken before each object is encoded, and the first object starts right
            // after the 8-byte header, as the reader requires.
            offsets.push_back(out.size());
            encode(out, object, referenceWidth);
        }
        std::uint64_t tableOffset = out.size();
        // The table position is above every offset, so its width covers them all.
        std::size_t offsetWidth = widthOf(tableOffset);
        for (std::uint64_t offset : offsets)
            appendBigEndian(out, offset, offsetWidth);

        out.append(6, '\0'); // unused, and the sort version 0
        out += static_cast<char>(offsetWidth);
        out += static_cast<char>(referenceWidth);
        appendBigEndian(out, objects_.size(), 8);
        appendBigEndian(out, 0, 8); // the root is the first object
        appendBigEndian(out, tableOffset, 8);
        return out;
    }

  private:
    // Numbers every object breadth first, the root first, and records each container's references.
    void collect(const Value& root) {
        objects_.push_back(Object{&root, nullptr, {}});
        // objects_ grows while it is scanned, so the loop also visits the objects added during the
        // scan. It indexes rather than iterates because push_back may reallocate.
        for (std::size_t next = 0; next < objects_.size(); ++next) {
            const Value* value = objects_[next].value;
            // Key objects have neither a value nor references.
            if (value == nullptr)
                continue;
            std::vector<std::uint64_t> references;
            if (const Array* array = value->array()) {
                for (const Value& element : *array)
                    references.push_back(add(Object{&element, nullptr, {}}));
            } else if (const Dictionary* dictionary = value->dictionary()) {
                std::vector<const Dictionary::Entry*> sorted;
                sorted.reserve(dictionary->size());
                for (const Dictionary::Entry& entry : *dictionary)
                    sorted.push_back(&entry);
                // Entries are put in the order of their keys compared with <, whatever the
                // dictionary's own order.
                std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });
                // All keys come first, then all values in the same order, so the key at reference
                // i pairs with the value at i + count.
                for (const Dictionary::Entry* entry : sorted)
                    references.push_back(add(Object{nullptr, &entry->first, {}}));
                for (const Dictionary::Entry* entry : sorted)
                    references.push_back(add(Object{&entry->second, nullptr, {}}));
            }
            objects_[next].references = std::move(references);
        }
    }

    std::uint64_t add(Object object) {
        objects_.push_back(std::move(object));
        return objects_.size() - 1;
    }

    static void encode(std::string& out, const Object& object, std::size_t referenceWidth) {
        if (object.key != nullptr) {
            appendString(out, *object.key);
            return;
        }
        const Value& value = *object.value;
        switch (value.kind()) {
        case Kind::Dictionary:
        case Kind::Array: {
            bool isDictionary = value.kind() == Kind::Dictionary;
            std::size_t count = isDictionary ? object.references.size() / 2 : object.references.size();
            appendCounted(out, isDictionary ? kDictionary : kArray, count);
            for (std::uint64_t reference : object.references)
                appendBigEndian(out, reference, referenceWidth);
            return;
        }
        case Kind::String:
            appendString(out, *value.string());
            return;
        case Kind::Integer:
            appendInteger(out, *value.integer());
            return;
        case Kind::Real:
            // Reals are written only in the 8-byte double form.
            appendDouble(out, kReal8, *value.real());
            return;
        case Kind::Boolean:
            out += static_cast<char>(*value.boolean() ? kTrue : kFalse);
            return;
        case Kind::Date:
            // Dates outside the years 1 to 9999, NaN included, are clamped so the reader's range
            // check accepts them.
            appendDouble(out, kDate, detail::clampToWritableDate(value.date()->secondsSinceReferenceDate));
            return;
        case Kind::Data: {
            const Data& data = *value.data();
            appendCounted(out, kData, data.size());
            out.append(reinterpret_cast<const char*>(data.data()), data.size());
            return;
        }
        }
    }

    std::vector<Object> objects_;
};

} // namespace

std::string writeBinary(const Value& root) {
    return BinaryWriter().write(root);
}

} // namespace plist
