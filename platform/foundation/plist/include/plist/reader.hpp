// Reading property lists from untrusted bytes.
//
// parse() detects the format by its first bytes (after an optional UTF-8 byte-order mark and white
// space): "bplist00" is a binary property list, "<?xml", "<!" or "<plist" an XML one, and anything
// else the old text (OpenStep) format. It never throws and never ends the process: a damaged file
// yields an error message. The root may be of any kind; checking it is the caller's business.
//
// Limits (see Limits) hold in every format, so a small file cannot expand to a huge value:
// - the input size;
// - the nesting depth: the number of containers from the root down to the deepest one;
// - the object count: every value produced, dictionary keys included. A binary file may reference an
//   object from many places (writers share equal strings and numbers); each reference produces a
//   value again and is counted again, which bounds "shared reference" bombs;
// - the payload: the bytes of all strings, keys and data produced, counted the same way.
//
// Choices made where files can be odd:
// - A dictionary that names a key twice keeps the key's first place and its last value.
// - Binary UTF-16 strings become UTF-8; a lone surrogate becomes U+FFFD so that a slightly damaged
//   string does not cost the whole file. Binary ASCII strings must be 7-bit.
// - XML text must be valid UTF-8 after entity decoding (a character reference to a surrogate is
//   refused). XML cannot carry U+0000; binary strings may hold it, as the platform's strings do. Text
//   files holding one are refused.
// - Integers: any int64 and unsigned values up to UINT64_MAX; binary integers of 1, 2 and 4 bytes are
//   unsigned, of 8 bytes signed, of 16 bytes accepted when the value fits one of those ranges.
// - Dates must lie within the years 1 to 9999 (what the XML form can write); XML dates are
//   "YYYY-MM-DDTHH:MM:SSZ". Binary dates keep fractions of a second.
// - XML: unknown elements, text beside elements in containers, a <key> outside a dictionary, a key
//   without a value and elements inside scalars are refused. Attributes are ignored. The root may
//   be wrapped in <plist> or stand alone.
// - Binary: null, fill, UID and set objects are refused; so are cycles.
// - Text format: dictionaries, arrays, quoted and unquoted strings, <hex> data and comments; every
//   scalar is a string, as in the format itself. The keyless "strings file" form is not read.
#pragma once

#include "plist/value.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace plist {

enum class Format { XML, Binary, OpenStep };

struct Limits {
    std::size_t maxInputBytes = std::size_t{64} << 20;
    std::size_t maxDepth = 512;
    std::size_t maxObjects = std::size_t{1} << 18;
    std::size_t maxPayloadBytes = std::size_t{64} << 20;
};

struct ParseResult {
    std::optional<Value> value;  // the root, when the bytes were read
    Format format = Format::XML; // the detected format, when the bytes were read
    std::string error;           // why the bytes were refused, otherwise

    explicit operator bool() const { return value.has_value(); }
};

ParseResult parse(std::span<const std::byte> bytes, const Limits& limits = {});

} // namespace plist
