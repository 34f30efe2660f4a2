/*
 * Assembles binary property list bytes for tests, one object at a time, so a test can shape both
 * well-formed and deliberately inconsistent files. Each encoding method builds one object's marker
 * byte and payload, appends it to objects_ and returns its index, which arrays and dictionaries
 * then use as an object reference. References are kept as plain numbers until build knows the
 * reference width. build lays out the "bplist00" header, the objects in insertion order, the
 * offset table and the trailer, and Options lets a test replace any computed width, count, offset
 * or table position.
 */
#include "binary_plist_builder.hpp"

#include <bit>

namespace plist::testing {

namespace {

// Writes width bytes, most significant first. Widths above 8 get leading zero bytes, because
// shifting a 64-bit value by 64 or more is undefined; for example, 0x0102 at width 3 gives 00 01
// 02.
void appendBigEndian(BinaryPlistBuilder::Bytes& out, std::uint64_t value, unsigned width) {
    for (unsigned i = width; i-- > 0;)
        out.push_back(i < 8 ? static_cast<std::uint8_t>(value >> (8 * i)) : 0);
}

// Smallest byte count, from 1 to 8, that holds largest: 0 and 255 give 1, and 300 gives 2.
unsigned widthFor(std::uint64_t largest) {
    unsigned width = 1;
    while (width < 8 && largest >> (8 * width) != 0)
        ++width;
    return width;
}

} // namespace

std::size_t BinaryPlistBuilder::add(Object object) {
    objects_.push_back(std::move(object));
    return objects_.size() - 1;
}

// Counts under 15 go in the marker's low nibble. Larger ones set that nibble to 0xF and follow it
// with an integer object holding the count: 20 gives 0xF, 0x10, 0x14, and 300 gives 0xF, 0x11, 01
// 2C.
BinaryPlistBuilder::Bytes BinaryPlistBuilder::counted(std::uint8_t type, std::uint64_t count) {
    Bytes head;
    if (count < 15) {
        head.push_back(static_cast<std::uint8_t>(type << 4 | count));
        return head;
    }
    head.push_back(static_cast<std::uint8_t>(type << 4 | 0x0F));
    unsigned log2 = count <= 0xFF ? 0 : count <= 0xFFFF ? 1 : count <= 0xFFFFFFFF ? 2 : 3;
    head.push_back(static_cast<std::uint8_t>(0x10 | log2));
    appendBigEndian(head, count, 1u << log2);
    return head;
}

std::size_t BinaryPlistBuilder::boolean(bool value) {
    return add({{static_cast<std::uint8_t>(value ? 0x09 : 0x08)}, {}});
}

// Any negative value takes the 8-byte form, so -1 becomes 0x13 followed by eight 0xFF bytes; 256
// becomes 0x11 01 00.
std::size_t BinaryPlistBuilder::integer(std::int64_t value) {
    auto bits = static_cast<std::uint64_t>(value);
    unsigned log2 = value < 0 || bits > 0xFFFFFFFF ? 3 : bits > 0xFFFF ? 2 : bits > 0xFF ? 1 : 0;
    Bytes head{static_cast<std::uint8_t>(0x10 | log2)};
    appendBigEndian(head, bits, 1u << log2);
    return add({head, {}});
}

// The size field is the number of trailing zero bits in the byte count, so 8 bytes give 0x13 and
// 16 give 0x14.
std::size_t BinaryPlistBuilder::integerBytes(const Bytes& bigEndian) {
    unsigned log2 = static_cast<unsigned>(std::countr_zero(bigEndian.size()));
    Bytes head{static_cast<std::uint8_t>(0x10 | log2)};
    head.insert(head.end(), bigEndian.begin(), bigEndian.end());
    return add({head, {}});
}

std::size_t BinaryPlistBuilder::real(double value) {
    Bytes head{0x23};
    appendBigEndian(head, std::bit_cast<std::uint64_t>(value), 8);
    return add({head, {}});
}

std::size_t BinaryPlistBuilder::real32(float value) {
    Bytes head{0x22};
    appendBigEndian(head, std::bit_cast<std::uint32_t>(value), 4);
    return add({head, {}});
}

// Same 8-byte double layout as real, only the marker differs.
std::size_t BinaryPlistBuilder::date(double secondsSinceReferenceDate) {
    Bytes head{0x33};
    appendBigEndian(head, std::bit_cast<std::uint64_t>(secondsSinceReferenceDate), 8);
    return add({head, {}});
}

std::size_t BinaryPlistBuilder::data(const Bytes& bytes) {
    Bytes head = counted(0x4, bytes.size());
    head.insert(head.end(), bytes.begin(), bytes.end());
    return add({head, {}});
}

std::size_t BinaryPlistBuilder::ascii(const std::string& text) {
    Bytes head = counted(0x5, text.size());
    head.insert(head.end(), text.begin(), text.end());
    return add({head, {}});
}

// The count is in UTF-16 code units, not bytes; each unit is written big-endian in 2 bytes.
std::size_t BinaryPlistBuilder::utf16(const std::u16string& text) {
    Bytes head = counted(0x6, text.size());
    for (char16_t unit : text)
        appendBigEndian(head, unit, 2);
    return add({head, {}});
}

// References stay as object indices here; build writes them at the reference width.
std::size_t BinaryPlistBuilder::array(const std::vector<std::size_t>& references) {
    return add({counted(0xA, references.size()), {references.begin(), references.end()}});
}

std::size_t
BinaryPlistBuilder::dictionary(const std::vector<std::pair<std::size_t, std::size_t>>& keyValueReferences) {
    // All keys come first, then all values, in the order the pairs were given.
    Object object{counted(0xD, keyValueReferences.size()), {}};
    for (const auto& entry : keyValueReferences)
        object.references.push_back(entry.first);
    for (const auto& entry : keyValueReferences)
        object.references.push_back(entry.second);
    return add(std::move(object));
}

// Stored verbatim, with no check that the bytes form a valid object.
std::size_t BinaryPlistBuilder::raw(const Bytes& encodedObject) {
    return add({encodedObject, {}});
}

BinaryPlistBuilder::Bytes BinaryPlistBuilder::build(std::uint64_t root, const Options& options) const {
    // By default the reference width fits the largest object index: 300 objects give index 299 and
    // so 2 bytes; an empty builder gives 1.
    unsigned referenceWidth =
        options.referenceWidth.value_or(widthFor(objects_.empty() ? 0 : objects_.size() - 1));
    Bytes out{'b', 'p', 'l', 'i', 's', 't', '0', '0'};
    std::vector<std::uint64_t> offsets;
    for (const Object& object : objects_) {
        offsets.push_back(out.size());
        out.insert(out.end(), object.head.begin(), object.head.end());
        for (std::uint64_t reference : object.references)
            appendBigEndian(out, reference, referenceWidth);
    }
    // Overrides replace offsets after layout, so the table can point anywhere; an index past the
    // last object throws std::out_of_range.
    for (const auto& [index, offset] : options.offsetOverrides)
        offsets.at(index) = offset;
    std::uint64_t largestOffset = 0;
    for (std::uint64_t offset : offsets)
        largestOffset = std::max(largestOffset, offset);
    // Computed after the overrides, so a large overridden offset widens every entry in the table.
    unsigned offsetWidth = options.offsetWidth.value_or(widthFor(largestOffset));
    std::uint64_t tableOffset = out.size();
    for (std::uint64_t offset : offsets)
        appendBigEndian(out, offset, offsetWidth);
    // The trailer is 32 bytes: six unused zero bytes, the offset and reference widths, then the
    // object count, root index and table offset as 8-byte values.
    out.insert(out.end(), 6, 0);
    out.push_back(static_cast<std::uint8_t>(offsetWidth));
    out.push_back(static_cast<std::uint8_t>(referenceWidth));
    appendBigEndian(out, options.objectCount.value_or(objects_.size()), 8);
    appendBigEndian(out, root, 8);
    appendBigEndian(out, options.tableOffset.value_or(tableOffset), 8);
    return out;
}

} // namespace plist::testing
