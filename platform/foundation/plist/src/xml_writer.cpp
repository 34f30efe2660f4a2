/*
 * Serializes a plist::Value tree as the text of an XML property list: writeXML puts the fixed
 * prologue and epilogue around the body that XmlWriter produces. XmlWriter walks containers with
 * its own stack of frames instead of recursing, so deep nesting grows heap memory rather than the
 * call stack. open writes a scalar whole, or writes the opening tag of a non-empty array or
 * dictionary and pushes a frame for it. write then drains frames child by child and closes each
 * container after its last child. Strings pass through appendEscaped, and data is base64 text in
 * lines that get narrower as indentation grows.
 */
#include "plist/xml_writer.hpp"

#include "base64.hpp"
#include "calendar_date.hpp"
#include "utf8.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

namespace plist {

namespace {

constexpr std::string_view kPrologue = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                       "<plist version=\"1.0\">\n";
constexpr std::string_view kEpilogue = "</plist>\n";

// Target width of a base64 line, counting each indenting tab as kTabColumns columns;
// kNarrowestDataLine stops deeply indented lines from getting narrower than 16 characters.
constexpr std::size_t kDataColumns = 76;
constexpr std::size_t kTabColumns = 8;
constexpr std::size_t kNarrowestDataLine = 16;

// Copies text byte by byte. Bytes of 0x80 and above go through decodeUtf8, which advances position
// past a whole sequence: a valid sequence is copied unchanged, and an invalid byte becomes U+FFFD
// with only that one byte skipped, so the output stays valid UTF-8.
void appendEscaped(std::string& out, std::string_view text) {
    std::size_t position = 0;
    while (position < text.size()) {
        auto byte = static_cast<std::uint8_t>(text[position]);
        if (byte >= 0x80) {
            std::size_t start = position;
            if (detail::decodeUtf8(text, position)) {
                out.append(text.substr(start, position - start));
            } else {
                detail::appendUtf8(out, detail::kReplacementCharacter);
                ++position;
            }
            continue;
        }
        ++position;
        // ASCII bytes: markup characters become entities, and other bytes below 0x20 become
        // numeric references, so byte 0x1B is written as "&#27;".
        switch (byte) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        // NUL is replaced with U+FFFD, like an invalid byte, rather than written as a reference.
        case 0:
            detail::appendUtf8(out, detail::kReplacementCharacter);
            break;
        default:
            // Tab and line feed stay as they are; a raw carriage return would be read back as a line
            // feed, and other control characters are not allowed raw.
            if (byte < 0x20 && byte != '\t' && byte != '\n')
                out += "&#" + std::to_string(byte) + ";";
            else
                out += static_cast<char>(byte);
        }
    }
}

// NaN and the infinities are written as words. Finite values use to_chars without a format, which
// gives the shortest text that parses back to the same double: 0.1 gives "0.1" and 1e300 gives
// "1e+300".
std::string formatReal(double value) {
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "+infinity" : "-infinity";
    char text[64];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end);
}

class XmlWriter {
  public:
    explicit XmlWriter(std::string& out) : out_(out) {}

    // Each pass looks at the top frame. If all its children are written, the container is closed
    // and popped; if not, the next child is written one level deeper, with a <key> element before
    // it in a dictionary. next is advanced before open runs because open may push a frame and
    // reallocate stack_.
    void write(const Value& root) {
        open(root, 0);
        while (!stack_.empty()) {
            Frame& frame = stack_.back();
            if (frame.next == frame.size) {
                indent(frame.level);
                out_ += frame.array ? "</array>\n" : "</dict>\n";
                stack_.pop_back();
                continue;
            }
            std::size_t i = frame.next++;
            std::size_t level = frame.level + 1;
            const Value* child;
            if (frame.array) {
                child = &(*frame.array)[i];
            } else {
                // Dictionary children come from the sorted pointer list, so keys come out in <
                // order whatever order the dictionary keeps them in.
                const Dictionary::Entry& entry = *frame.sortedEntries[i];
                indent(level);
                out_ += "<key>";
                appendEscaped(out_, entry.first);
                out_ += "</key>\n";
                child = &entry.second;
            }
            open(*child, level); // may grow the stack; `frame` is not used after this
        }
    }

  private:
    // One open container. array is null for a dictionary, size is its child count, next is the
    // index of the child to write next, and level is the indentation of the container's own tags.
    struct Frame {
        const Array* array; // or else a dictionary, whose entries are in sortedEntries
        std::vector<const Dictionary::Entry*> sortedEntries;
        std::size_t size;
        std::size_t next;
        std::size_t level;
    };

    void indent(std::size_t level) { out_.append(level, '\t'); }

    void element(std::size_t level, std::string_view name, std::string_view text) {
        indent(level);
        out_ += '<';
        out_ += name;
        out_ += '>';
        out_ += text;
        out_ += "</";
        out_ += name;
        out_ += ">\n";
    }

    // Writes a scalar whole, or the opening tag of a container and a frame for its contents.
    void open(const Value& value, std::size_t level) {
        switch (value.kind()) {
        case Kind::Dictionary: {
            const Dictionary& dictionary = *value.dictionary();
            indent(level);
            // An empty container is written self-closing and gets no frame, so every frame that is
            // pushed starts with at least one child.
            if (dictionary.empty()) {
                out_ += "<dict/>\n";
                return;
            }
            out_ += "<dict>\n";
            std::vector<const Dictionary::Entry*> sorted;
            sorted.reserve(dictionary.size());
            for (const Dictionary::Entry& entry : dictionary)
                sorted.push_back(&entry);
            // Pointers into root's entries are sorted, not copies of the entries; they stay valid
            // while the caller's root lives, which covers the whole of write.
            std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });
            stack_.push_back(Frame{nullptr, std::move(sorted), dictionary.size(), 0, level});
            return;
        }
        case Kind::Array: {
            const Array& array = *value.array();
            indent(level);
            if (array.empty()) {
                out_ += "<array/>\n";
                return;
            }
            out_ += "<array>\n";
            stack_.push_back(Frame{&array, {}, array.size(), 0, level});
            return;
        }
        case Kind::String:
            indent(level);
            out_ += "<string>";
            appendEscaped(out_, *value.string());
            out_ += "</string>\n";
            return;
        case Kind::Integer: {
            const Integer& integer = *value.integer();
            // When signedValue gives nothing, the unsigned value is printed instead.
            std::optional<std::int64_t> number = integer.signedValue();
            element(level, "integer",
                    number ? std::to_string(*number) : std::to_string(*integer.unsignedValue()));
            return;
        }
        case Kind::Real:
            element(level, "real", formatReal(*value.real()));
            return;
        case Kind::Boolean:
            indent(level);
            out_ += *value.boolean() ? "<true/>\n" : "<false/>\n";
            return;
        case Kind::Date:
            element(level, "date", detail::formatIsoDate(value.date()->secondsSinceReferenceDate));
            return;
        case Kind::Data:
            writeData(*value.data(), level);
            return;
        }
    }

    void writeData(const Data& data, std::size_t level) {
        indent(level);
        out_ += "<data>\n";
        // The width left after indentation is rounded down to a multiple of 4, so each line holds
        // whole base64 groups. Level 0 gives 76 and level 2 gives 76 - 16 = 60; from level 9 on
        // the result (4, then 0) is raised to the 16-column floor.
        std::size_t width = kDataColumns > level * kTabColumns ? kDataColumns - level * kTabColumns : 0;
        width = std::max(width, kNarrowestDataLine) / 4 * 4;
        std::string encoded = detail::encodeBase64(data);
        // append clamps the count at the end of encoded, so the last line may be shorter; if the
        // encoding is empty, no lines come between the tags.
        for (std::size_t start = 0; start < encoded.size(); start += width) {
            indent(level);
            out_.append(encoded, start, width);
            out_ += '\n';
        }
        indent(level);
        out_ += "</data>\n";
    }

    std::string& out_;
    std::vector<Frame> stack_;
};

} // namespace

// Builds the whole document in one string; the root may be of any kind, a scalar included.
std::string writeXML(const Value& root) {
    std::string out(kPrologue);
    XmlWriter(out).write(root);
    out += kEpilogue;
    return out;
}

} // namespace plist
