// Assembles binary property lists object by object, so a test can write exactly the bytes its case
// needs: shared references, cycles, references out of range, damaged offset tables and trailers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plist::testing {

class BinaryPlistBuilder {
  public:
    using Bytes = std::vector<std::uint8_t>;

    // Each adder appends one object and returns its index. References may name objects added later.
    std::size_t boolean(bool value);
    std::size_t integer(std::int64_t value);          // in the narrowest width
    std::size_t integerBytes(const Bytes& bigEndian); // 1, 2, 4, 8 or 16 bytes as given
    std::size_t real(double value);
    std::size_t real32(float value);
    std::size_t date(double secondsSinceReferenceDate);
    std::size_t data(const Bytes& bytes);
    std::size_t ascii(const std::string& text);
    std::size_t utf16(const std::u16string& text);
    std::size_t array(const std::vector<std::size_t>& references);
    std::size_t dictionary(const std::vector<std::pair<std::size_t, std::size_t>>& keyValueReferences);
    std::size_t raw(const Bytes& encodedObject); // any bytes, taken as one object

    struct Options {
        std::optional<unsigned> referenceWidth; // default: the narrowest that holds every index
        std::optional<unsigned> offsetWidth;    // default: the narrowest that holds every offset
        std::optional<std::uint64_t> objectCount;
        std::optional<std::uint64_t> tableOffset;
        std::map<std::size_t, std::uint64_t> offsetOverrides; // object index -> offset written in the table
    };

    Bytes build(std::uint64_t root, const Options& options) const;
    Bytes build(std::uint64_t root) const { return build(root, Options{}); }

  private:
    struct Object {
        Bytes head; // marker and anything that does not depend on widths
        std::vector<std::uint64_t> references;
    };

    std::size_t add(Object object);
    static Bytes counted(std::uint8_t type, std::uint64_t count);

    std::vector<Object> objects_;
};

} // namespace plist::testing
