/*
 * Parses a binary property list held in memory into a Value tree, or returns nothing after
 * reporting the failure through the ReadContext. readBinary builds a BinaryReader, which first
 * checks the 32-byte trailer and then walks the object graph from the root without recursing.
 * Scalars are decoded in place. Each array or dictionary gets a Frame on stack_ that collects its
 * children until its count is reached, and is then attached to its parent. Offsets, counts and
 * references are checked against the object area, which ends where the offset table begins, before
 * their bytes are read. onPath_ marks the containers now open, so an object that refers back to an
 * ancestor is refused, while an object shared by several parents is read again each time.
 */
#include "binary_reader.hpp"

#include "calendar_date.hpp"
#include "utf8.hpp"

#include <bit>
#include <cstring>
#include <string>
#include <vector>

namespace plist::detail {

namespace {

// Layout: "bplist00", the objects, the offset table (one offset per object), and a 32-byte trailer:
// 6 unused bytes, the offset width, the reference width, then big-endian 64-bit object count, root
// object and offset-table position.
constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kTrailerSize = 32;

// Object markers: the high nibble is the type, the low nibble a size or count (0xF: a count follows
// as an integer object).
enum Type : std::uint8_t {
    kSimple = 0x0,
    kInteger = 0x1,
    kReal = 0x2,
    kDate = 0x3,
    kData = 0x4,
    kAsciiString = 0x5,
    kUtf16String = 0x6,
    kArray = 0xA,
    kDictionary = 0xD,
};
// Simple-object markers; only their low nibbles are compared, since the high nibble of both is
// kSimple.
constexpr std::uint8_t kFalse = 0x08;
constexpr std::uint8_t kTrue = 0x09;
// A date is accepted only with this exact marker: type 3, with low nibble 3 meaning an 8-byte
// double.
constexpr std::uint8_t kDateMarker = 0x33;

class BinaryReader {
  public:
    BinaryReader(std::span<const std::uint8_t> bytes, ReadContext& context)
        : bytes_(bytes), context_(context) {}

    // A scalar root returns at once. A container root leaves a frame, and each pass of the loop
    // below reads one entry of the top frame until the root frame closes.
    std::optional<Value> run() {
        if (!readTrailer())
            return std::nullopt;
        // One flag per object. The count behind it was bounded by readTrailer against the offset
        // table's length, so the allocation stays within the file's size.
        onPath_.assign(objectCount_, 0);
        std::optional<Value> scalar;
        if (!begin(rootObject_, scalar))
            return std::nullopt;
        if (scalar)
            return scalar;
        while (!stack_.empty()) {
            // The frame is later reached again by index, because begin may push a new frame and
            // reallocate stack_, leaving any reference to it dangling.
            std::size_t top = stack_.size() - 1;
            Frame& frame = stack_[top];
            // All entries are read: the container becomes a Value and its cycle flag is cleared so
            // another parent may include it. It is then attached to the frame below, or returned
            // when it was the root.
            if (frame.next == frame.count) {
                Value done =
                    frame.isDictionary ? Value(std::move(frame.dictionary)) : Value(std::move(frame.array));
                onPath_[frame.object] = 0;
                stack_.pop_back();
                if (stack_.empty())
                    return done;
                attach(stack_.back(), std::move(done));
                continue;
            }
            // A dictionary of count n has its key references at 0 to n-1 and its value references
            // at n to 2n-1; e.g. with n = 3, entry i = 1 takes its key from reference 1 and its
            // value from reference 4. The key waits in frame.key until the value, possibly a whole
            // nested container, is attached.
            std::uint64_t i = frame.next++;
            std::uint64_t child;
            if (frame.isDictionary) {
                std::uint64_t key;
                if (!readReference(frame.references, i, key) || !readKey(key, frame.key) ||
                    !readReference(frame.references, frame.count + i, child))
                    return std::nullopt;
            } else if (!readReference(frame.references, i, child)) {
                return std::nullopt;
            }
            // A scalar child is attached at once. A container child has pushed its own frame,
            // which the next passes fill before it is attached on close.
            if (!begin(child, scalar))
                return std::nullopt;
            if (scalar) {
                attach(stack_[top], std::move(*scalar));
                scalar.reset();
            }
        }
        return std::nullopt;
    }

  private:
    // An open array or dictionary. `object` indexes onPath_, `references` is the byte position of
    // its reference list, and only the member matching isDictionary is filled.
    struct Frame {
        std::uint64_t object;
        bool isDictionary;
        std::uint64_t count;    // entries
        std::uint64_t next;     // the next entry to read
        std::size_t references; // where the references start
        Array array;
        Dictionary dictionary;
        std::string key; // of the entry being read
    };

    // A marker with its count resolved.
    struct Header {
        std::uint8_t type;
        std::uint8_t low;
        // The low nibble, or for a counted type with low nibble 0xF the integer that follows the
        // marker.
        std::uint64_t count;
        std::size_t body; // where the contents start
    };

    bool fail(std::string message) { return context_.fail(std::move(message)); }

    // Big-endian unsigned value of `width` bytes (1 to 8), with no bound tested here, so callers
    // check the range first; e.g. bytes 01 2C with width 2 give 300.
    std::uint64_t readUnsigned(std::size_t position, std::size_t width) const {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i)
            value = (value << 8) | bytes_[position + i];
        return value;
    }

    bool readTrailer() {
        // Room for the 8-byte header, at least one object byte, at least one offset-table byte and
        // the trailer: 42 bytes in all.
        if (bytes_.size() < kHeaderSize + 1 + 1 + kTrailerSize)
            return fail("binary property list too short");
        std::size_t trailer = bytes_.size() - kTrailerSize;
        offsetWidth_ = bytes_[trailer + 6];
        referenceWidth_ = bytes_[trailer + 7];
        objectCount_ = readUnsigned(trailer + 8, 8);
        rootObject_ = readUnsigned(trailer + 16, 8);
        std::uint64_t tableOffset = readUnsigned(trailer + 24, 8);
        if (offsetWidth_ < 1 || offsetWidth_ > 8 || referenceWidth_ < 1 || referenceWidth_ > 8)
            return fail("bad offset or reference width in trailer");
        if (objectCount_ == 0 || rootObject_ >= objectCount_)
            return fail("bad object count or root in trailer");
        // The table must start after the header, leaving at least one byte of objects, and no
        // later than the trailer.
        if (tableOffset <= kHeaderSize || tableOffset > trailer)
            return fail("offset table out of range");
        // Dividing instead of multiplying the count by the width keeps a huge count from
        // overflowing; e.g. 10 bytes between the table and the trailer with width 2 allow at most
        // 5 objects.
        if (objectCount_ > (trailer - tableOffset) / offsetWidth_)
            return fail("offset table runs past the trailer");
        // From here on, tableOffset_ marks the end of the object area for the bounds checks.
        tableOffset_ = static_cast<std::size_t>(tableOffset);
        return true;
    }

    // The index is below objectCount_: readTrailer checked the root and readReference checks the
    // rest. The table entry therefore lies inside the table that readTrailer measured.
    bool objectOffset(std::uint64_t object, std::size_t& offset) {
        std::uint64_t value =
            readUnsigned(tableOffset_ + static_cast<std::size_t>(object) * offsetWidth_, offsetWidth_);
        // An object must start after the header and before the offset table, so its marker byte
        // can be read without a further check.
        if (value < kHeaderSize || value >= tableOffset_)
            return fail("object " + std::to_string(object) + " lies outside the object area");
        offset = static_cast<std::size_t>(value);
        return true;
    }

    // `units` items of `unitSize` bytes from `position` must end before the offset table.
    bool fits(std::size_t position, std::uint64_t units, std::size_t unitSize) {
        // Each caller passes a position no greater than tableOffset_, so the subtraction cannot
        // wrap, and dividing keeps `units` times `unitSize` from overflowing.
        if (units > (tableOffset_ - position) / unitSize)
            return fail("object runs past the object area");
        return true;
    }

    bool readHeader(std::size_t offset, Header& header) {
        std::uint8_t marker = bytes_[offset];
        header.type = marker >> 4;
        header.low = marker & 0x0F;
        header.count = header.low;
        header.body = offset + 1;
        // Only these types carry a count in the low nibble; for the others it is a width or a
        // value.
        bool counted = header.type == kData || header.type == kAsciiString || header.type == kUtf16String ||
                       header.type == kArray || header.type == kDictionary;
        if (!counted || header.low != 0x0F)
            return true;
        // The count follows as an integer object of 1, 2, 4 or 8 bytes.
        if (header.body >= tableOffset_)
            return fail("object runs past the object area");
        std::uint8_t countMarker = bytes_[header.body];
        // The count must be an integer marker with a width of 1, 2, 4 or 8 bytes (low nibble 0 to
        // 3); e.g. 0x11 followed by 01 2C gives a count of 300 and moves body past those three
        // bytes.
        if ((countMarker >> 4) != kInteger || (countMarker & 0x0F) > 3)
            return fail("bad count in object header");
        std::size_t width = std::size_t{1} << (countMarker & 0x0F);
        if (!fits(header.body + 1, width, 1))
            return false;
        header.count = readUnsigned(header.body + 1, width);
        header.body += 1 + width;
        return true;
    }

    // begin has checked that the whole reference list fits, so only the referenced index needs
    // checking here.
    bool readReference(std::size_t references, std::uint64_t index, std::uint64_t& object) {
        object =
            readUnsigned(references + static_cast<std::size_t>(index) * referenceWidth_, referenceWidth_);
        if (object >= objectCount_)
            return fail("object reference " + std::to_string(object) + " out of range");
        return true;
    }

    // Keys are counted as objects like values, but they must be strings and never open a frame.
    bool readKey(std::uint64_t object, std::string& key) {
        if (!context_.addObject())
            return false;
        std::size_t offset;
        Header header;
        if (!objectOffset(object, offset) || !readHeader(offset, header))
            return false;
        if (header.type != kAsciiString && header.type != kUtf16String)
            return fail("dictionary key is not a string");
        return readString(header, key);
    }

    bool readString(const Header& header, std::string& out) {
        if (header.type == kAsciiString) {
            if (!fits(header.body, header.count, 1))
                return false;
            const std::uint8_t* begin = bytes_.data() + header.body;
            out.assign(begin, begin + header.count);
            // Every byte must be below 0x80, which also makes the stored text valid UTF-8.
            for (char c : out)
                if (static_cast<std::uint8_t>(c) >= 0x80)
                    return fail("ASCII string holds a byte above 127");
        } else {
            // A UTF-16 count is in 16-bit units, so it covers twice as many bytes.
            if (!fits(header.body, header.count, 2))
                return false;
            out = utf16BigEndianToUtf8(bytes_.data() + header.body, static_cast<std::size_t>(header.count));
        }
        // Payload is charged by the UTF-8 length kept, not by the bytes in the file.
        return context_.addPayload(out.size());
    }

    // Moves the pending key out of the frame, so a dictionary frame needs a new key before its
    // next attach.
    static void attach(Frame& frame, Value value) {
        if (frame.isDictionary)
            frame.dictionary.set(std::move(frame.key), std::move(value));
        else
            frame.array.push_back(std::move(value));
    }

    // Reads a scalar object into `scalar`, or opens a container frame. False on error.
    bool begin(std::uint64_t object, std::optional<Value>& scalar) {
        // Each visit counts, so an object shared by several containers is counted once for each
        // parent that reaches it.
        if (!context_.addObject())
            return false;
        std::size_t offset;
        Header header;
        if (!objectOffset(object, offset) || !readHeader(offset, header))
            return false;
        switch (header.type) {
        case kSimple:
            // Only 0x08 (false) and 0x09 (true) are accepted among simple markers.
            if (header.low != (kFalse & 0x0F) && header.low != (kTrue & 0x0F))
                return fail("unsupported simple object (null or fill)");
            scalar.emplace(header.low == (kTrue & 0x0F));
            return true;
        case kInteger:
            return readInteger(header, scalar);
        case kReal:
            return readReal(header, scalar);
        case kDate: {
            if (bytes_[offset] != kDateMarker || !fits(header.body, 8, 1))
                return fail("bad date object");
            // The 8 bytes are the big-endian bits of a double counting seconds since
            // 2001-01-01T00:00:00Z; NaN and values outside the years 1 to 9999 fail
            // isWritableDate.
            double seconds = std::bit_cast<double>(readUnsigned(header.body, 8));
            if (!isWritableDate(seconds))
                return fail("date outside the years 1 to 9999");
            scalar.emplace(Date{seconds});
            return true;
        }
        case kData: {
            if (!fits(header.body, header.count, 1) ||
                !context_.addPayload(static_cast<std::size_t>(header.count)))
                return false;
            const std::uint8_t* begin = bytes_.data() + header.body;
            scalar.emplace(Data(begin, begin + header.count));
            return true;
        }
        case kAsciiString:
        case kUtf16String: {
            std::string text;
            if (!readString(header, text))
                return false;
            scalar.emplace(std::move(text));
            return true;
        }
        case kArray:
        case kDictionary: {
            bool isDictionary = header.type == kDictionary;
            // A dictionary lists all its keys' references and then all its values', twice as many
            // as its entries.
            std::uint64_t references = isDictionary ? header.count * 2 : header.count;
            // The first test bounds count by the bytes left, which keeps the count * 2 above from
            // having wrapped before fits uses it.
            if (header.count > (tableOffset_ - header.body) ||
                !fits(header.body, references, referenceWidth_))
                return fail("container runs past the object area");
            // The flag is set only while the container is open, so reaching it from within itself
            // is a cycle, while a later sibling reaching it is not.
            if (onPath_[object])
                return fail("container " + std::to_string(object) + " contains itself");
            // The depth passed is the one this container would have, counting the root as 1.
            if (!context_.enterContainer(stack_.size() + 1))
                return false;
            onPath_[object] = 1;
            stack_.push_back(Frame{object, isDictionary, header.count, 0, header.body, {}, {}, {}});
            return true;
        }
        default:
            // header.type is a nibble, so it always indexes one of the 16 hex digits.
            return fail("unsupported object type 0x" + std::string(1, "0123456789ABCDEF"[header.type]) + "_");
        }
    }

    bool readInteger(const Header& header, std::optional<Value>& scalar) {
        // The low nibble is a power of two, giving widths of 1, 2, 4, 8 or 16 bytes.
        if (header.low > 4)
            return fail("bad integer width");
        std::size_t width = std::size_t{1} << header.low;
        if (!fits(header.body, width, 1))
            return false;
        if (width < 8) {
            // Widths below 8 always read as non-negative values.
            scalar.emplace(Integer(static_cast<std::int64_t>(readUnsigned(header.body, width))));
        } else if (width == 8) {
            // Eight bytes are cast to int64_t, so a set top bit reads as negative: eight FF bytes
            // give -1.
            scalar.emplace(Integer(static_cast<std::int64_t>(readUnsigned(header.body, 8))));
        } else {
            // Sixteen bytes are accepted only when the value fits in 64 bits. A zero high half
            // gives an unsigned value up to 2^64-1. An all-ones high half with the low half's top
            // bit set gives a negative value, e.g. sixteen FF bytes give -1.
            std::uint64_t high = readUnsigned(header.body, 8);
            std::uint64_t low = readUnsigned(header.body + 8, 8);
            if (high == 0)
                scalar.emplace(Integer::fromUnsigned(low));
            else if (high == ~std::uint64_t{0} && (low >> 63) == 1)
                scalar.emplace(Integer(static_cast<std::int64_t>(low)));
            else
                return fail("128-bit integer out of range");
        }
        return true;
    }

    bool readReal(const Header& header, std::optional<Value>& scalar) {
        // Low nibble 2 is a 4-byte float and 3 an 8-byte double; other sizes are refused.
        if (header.low == 2) {
            if (!fits(header.body, 4, 1))
                return false;
            scalar.emplace(std::bit_cast<float>(static_cast<std::uint32_t>(readUnsigned(header.body, 4))));
        } else if (header.low == 3) {
            if (!fits(header.body, 8, 1))
                return false;
            scalar.emplace(std::bit_cast<double>(readUnsigned(header.body, 8)));
        } else {
            return fail("bad real width");
        }
        return true;
    }

    // The whole file; indexes into it are bounded by the trailer checks and by tableOffset_.
    std::span<const std::uint8_t> bytes_;
    ReadContext& context_;
    std::size_t offsetWidth_ = 0;
    std::size_t referenceWidth_ = 0;
    std::uint64_t objectCount_ = 0;
    std::uint64_t rootObject_ = 0;
    std::size_t tableOffset_ = 0;
    std::vector<std::uint8_t> onPath_; // containers being read, to refuse cycles
    std::vector<Frame> stack_;
};

} // namespace

// Each call uses a fresh reader, so no frames, flags or widths carry over between files.
std::optional<Value> readBinary(std::span<const std::uint8_t> bytes, ReadContext& context) {
    return BinaryReader(bytes, context).run();
}

} // namespace plist::detail
