/*
 * Reads an XML property list into a Value. readXml counts '<' to refuse files far over the object
 * limit before parsing, parses with pugixml, finds the single root element (stepping inside an
 * outer <plist>) and hands it to XmlWalker. XmlWalker walks containers with a stack of frames,
 * each holding the next child to visit and the array or dictionary being filled, so nesting does
 * not recurse; scalars are decoded in begin and attached to the top frame. Each element, key, and
 * byte of strings and data is charged to the shared ReadContext, and the first failure ends the
 * walk.
 */
#include "xml_reader.hpp"

#include "base64.hpp"
#include "calendar_date.hpp"
#include "utf8.hpp"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <limits>
#include <vector>

namespace plist::detail {

namespace {

// Keep white-space-only text: "<string> </string>" holds one space.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata;

bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isXmlSpace);
}

// Strips only the four white-space characters that isXmlSpace accepts, from both ends.
std::string_view trim(std::string_view text) {
    while (!text.empty() && isXmlSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isXmlSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool isText(pugi::xml_node node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The unsigned char cast keeps bytes above 0x7F from reaching tolower as negative
               // values.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Decimal, with an optional sign; from INT64_MIN up to UINT64_MAX.
std::optional<Integer> parseInteger(std::string_view text) {
    text = trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // One optional sign at most; from_chars rejects a second sign, and the end check below refuses
    // anything after the digits.
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    std::uint64_t magnitude = 0;
    // Numbers past UINT64_MAX, such as 18446744073709551616, give result_out_of_range and are
    // refused.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude, 10);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    if (!negative)
        return Integer::fromUnsigned(magnitude);
    // A magnitude up to 2^63 is allowed: "-9223372036854775808" wraps through unsigned subtraction
    // to INT64_MIN, and "-0" gives 0.
    if (magnitude > static_cast<std::uint64_t>(INT64_MAX) + 1)
        return std::nullopt;
    return Integer(static_cast<std::int64_t>(0 - magnitude));
}

std::optional<double> parseReal(std::string_view text) {
    text = trim(text);
    bool negative = false;
    std::string_view unsignedText = text;
    if (!unsignedText.empty() && (unsignedText.front() == '-' || unsignedText.front() == '+')) {
        negative = unsignedText.front() == '-';
        unsignedText.remove_prefix(1);
    }
    // Case is ignored, and any sign on NaN is dropped.
    if (equalsIgnoringCase(unsignedText, "nan"))
        return std::numeric_limits<double>::quiet_NaN();
    if (equalsIgnoringCase(unsignedText, "inf") || equalsIgnoringCase(unsignedText, "infinity"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    // Requiring a digit or '.' after the one sign stops from_chars from taking a second sign, so
    // "--1" is refused.
    if (unsignedText.empty() ||
        !(std::isdigit(static_cast<unsigned char>(unsignedText.front())) || unsignedText.front() == '.'))
        return std::nullopt;
    double value = 0;
    auto [end, error] =
        std::from_chars(unsignedText.data(), unsignedText.data() + unsignedText.size(), value);
    if (error != std::errc() || end != unsignedText.data() + unsignedText.size())
        return std::nullopt;
    // The sign is applied after parsing, so "-0" gives -0.0.
    return negative ? -value : value;
}

class XmlWalker {
  public:
    explicit XmlWalker(ReadContext& context) : context_(context) {}

    std::optional<Value> run(pugi::xml_node rootElement) {
        std::optional<Value> scalar;
        if (!begin(rootElement, scalar))
            return std::nullopt;
        // A scalar root needs no frames and is returned directly.
        if (scalar)
            return scalar;
        while (!stack_.empty()) {
            Frame& frame = stack_.back();
            pugi::xml_node node = frame.next;
            // The frame's children are used up: its container is finished, then attached to the
            // frame below, or returned when it was the root.
            if (!node) {
                if (frame.key)
                    return failed("<key>" + *frame.key + "</key> without a value");
                Value done =
                    frame.isDictionary ? Value(std::move(frame.dictionary)) : Value(std::move(frame.array));
                stack_.pop_back();
                if (stack_.empty())
                    return done;
                attach(stack_.back(), std::move(done));
                continue;
            }
            // Advancing first means each continue below moves on to the following sibling.
            frame.next = node.next_sibling();
            if (isText(node)) {
                if (!isBlank(node.value()))
                    return failed(std::string("text inside <") + (frame.isDictionary ? "dict" : "array") +
                                  ">");
                continue;
            }
            if (node.type() != pugi::node_element)
                continue;
            std::string_view name = node.name();
            if (frame.isDictionary && !frame.key) {
                if (name != "key")
                    return failed("expected <key> in <dict>, found <" + std::string(name) + ">");
                std::string key;
                // A key counts as one object, and its bytes count as payload like a string's.
                if (!context_.addObject() || !readString(node, key))
                    return std::nullopt;
                frame.key = std::move(key);
                continue;
            }
            if (name == "key")
                return failed(frame.isDictionary ? "<key> follows <key>" : "<key> inside <array>");
            // The parent is held by index because begin may push a frame, which can reallocate
            // stack_ and leave frame dangling.
            std::size_t parent = stack_.size() - 1;
            if (!begin(node, scalar))
                return std::nullopt;
            if (scalar) {
                // Only scalars attach here; a container attaches itself when its own frame runs
                // out of children.
                attach(stack_[parent], std::move(*scalar));
                scalar.reset();
            }
        }
        return failed("no value");
    }

  private:
    struct Frame {
        // Null once every child has been visited.
        pugi::xml_node next; // the next child to read
        bool isDictionary;
        Array array;
        Dictionary dictionary;
        // Only dictionaries use this; attach needs it set for them.
        std::optional<std::string> key; // read, waiting for its value
    };

    std::nullopt_t failed(std::string message) {
        context_.fail(std::move(message));
        return std::nullopt;
    }

    static void attach(Frame& frame, Value value) {
        if (frame.isDictionary) {
            frame.dictionary.set(std::move(*frame.key), std::move(value));
            frame.key.reset();
        } else {
            frame.array.push_back(std::move(value));
        }
    }

    // Reads a scalar element into `scalar`, or opens a container frame. False on error.
    bool begin(pugi::xml_node element, std::optional<Value>& scalar) {
        // Every element counts as one object before its name is checked, including unknown ones.
        if (!context_.addObject())
            return false;
        std::string_view name = element.name();
        if (name == "dict" || name == "array") {
            // With maxDepth 2, a dict holding an array passes (depths 1 and 2), but a third level
            // inside fails.
            if (!context_.enterContainer(stack_.size() + 1))
                return false;
            // An empty container has no first child, so run finishes its frame at once, giving an
            // empty array or dictionary.
            stack_.push_back(Frame{element.first_child(), name == "dict", {}, {}, {}});
            return true;
        }
        if (name == "string") {
            std::string text;
            if (!readString(element, text))
                return false;
            scalar.emplace(std::move(text));
            return true;
        }
        if (name == "true" || name == "false") {
            std::string text;
            if (!collectText(element, text))
                return false;
            // <true/> and <false/> may hold only white space.
            if (!isBlank(text))
                return context_.fail("text inside <" + std::string(name) + "/>");
            scalar.emplace(name == "true");
            return true;
        }
        std::string text;
        if (name == "integer") {
            if (!collectText(element, text))
                return false;
            std::optional<Integer> number = parseInteger(text);
            // The message quotes at most 64 characters of the bad text.
            if (!number)
                return context_.fail("bad <integer>: " + text.substr(0, 64));
            scalar.emplace(*number);
        } else if (name == "real") {
            if (!collectText(element, text))
                return false;
            std::optional<double> number = parseReal(text);
            if (!number)
                return context_.fail("bad <real>: " + text.substr(0, 64));
            scalar.emplace(*number);
        } else if (name == "date") {
            if (!collectText(element, text))
                return false;
            std::optional<double> seconds = parseIsoDate(trim(text));
            if (!seconds)
                return context_.fail("bad <date>: " + text.substr(0, 64));
            scalar.emplace(Date{*seconds});
        } else if (name == "data") {
            if (!collectText(element, text))
                return false;
            std::optional<Data> bytes = decodeBase64(text);
            if (!bytes)
                return context_.fail("bad base64 in <data>");
            // Payload is charged with the decoded size, once decoding has succeeded.
            if (!context_.addPayload(bytes->size()))
                return false;
            scalar.emplace(std::move(*bytes));
        } else {
            return context_.fail("unknown element <" + std::string(name) + ">");
        }
        return true;
    }

    // The text of a <string> or <key>, which must be UTF-8.
    bool readString(pugi::xml_node element, std::string& out) {
        if (!collectText(element, out))
            return false;
        if (!isValidUtf8(out))
            return context_.fail("invalid UTF-8 in <" + std::string(element.name()) + ">");
        return context_.addPayload(out.size());
    }

    // Joins the text and CDATA children of a scalar element; comments between them are skipped.
    bool collectText(pugi::xml_node element, std::string& out) {
        for (pugi::xml_node child : element.children()) {
            // Comments and processing instructions fall through both branches and are ignored.
            if (isText(child))
                out += child.value();
            else if (child.type() == pugi::node_element)
                return context_.fail("element <" + std::string(child.name()) + "> inside <" +
                                     std::string(element.name()) + ">");
        }
        return true;
    }

    ReadContext& context_;
    std::vector<Frame> stack_;
};

// The one element among `parent`'s children, which may also hold white space.
std::optional<pugi::xml_node> soleElement(pugi::xml_node parent, ReadContext& context) {
    // Starts null, so finding a second element can be detected.
    pugi::xml_node found;
    for (pugi::xml_node child : parent.children()) {
        if (isText(child) && !isBlank(child.value())) {
            context.fail("text outside the value");
            return std::nullopt;
        }
        if (child.type() != pugi::node_element)
            continue;
        if (found) {
            context.fail("more than one root value");
            return std::nullopt;
        }
        found = child;
    }
    if (!found) {
        context.fail("no root value");
        return std::nullopt;
    }
    return found;
}

} // namespace

std::optional<Value> readXml(std::span<const std::uint8_t> bytes, ReadContext& context) {
    // pugixml builds a node per element and per run of text, so refuse before parsing a file with far
    // more tags than the object limit allows: a value needs at most two tags, and so does a key.
    std::size_t tags = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '<'));
    // With maxObjects 100, up to 233 '<' pass (233 / 2 = 116) and 234 are refused; a '<' inside
    // CDATA or a comment counts too.
    if (tags / 2 > context.limits().maxObjects + 16) {
        context.fail("more than " + std::to_string(context.limits().maxObjects) + " objects");
        return std::nullopt;
    }
    pugi::xml_document document;
    pugi::xml_parse_result parsed =
        document.load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_auto);
    if (!parsed) {
        context.fail(std::string("malformed XML: ") + parsed.description() + " at byte " +
                     std::to_string(parsed.offset));
        return std::nullopt;
    }
    std::optional<pugi::xml_node> root = soleElement(document, context);
    if (!root)
        return std::nullopt;
    // One <plist> wrapper is stepped into, and its attributes are not read; without one, the root
    // element itself is the value.
    if (std::strcmp(root->name(), "plist") == 0) {
        root = soleElement(*root, context);
        if (!root)
            return std::nullopt;
    }
    return XmlWalker(context).run(*root);
}

} // namespace plist::detail
