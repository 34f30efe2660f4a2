/*
 * Walks a dot-separated key path through nested dictionaries and arrays, keeping the part already
 * walked so a failure can say where it stopped. It also renders any property list value as one
 * line of text, recursing into arrays and dictionaries, and names each kind for messages.
 */
#include "plist_lookup.h"

#include <charconv>
#include <ctime>

namespace brimoltsim {

namespace {

// Seconds from the Unix epoch to the property lists' reference date, 2001-01-01.
constexpr double kReferenceDateOffset = 978307200;

std::string describeReal(double value) {
    char text[32];
    // to_chars without a format writes the shortest text that reads back as the same double; "nan"
    // shows only if the buffer is too small.
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("nan");
}

std::string describeDate(double secondsSinceReference) {
    // Moves the seconds from the 2001 reference date onto the Unix epoch, dropping any fraction,
    // and formats them in UTC. For example, 0 becomes 2001-01-01T00:00:00Z.
    const auto seconds = static_cast<std::time_t>(secondsSinceReference + kReferenceDateOffset);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

} // namespace

PlistLookup lookUpKeyPath(const plist::Value& root, std::string_view keyPath) {
    PlistLookup found{&root, {}};
    if (keyPath == ".")
        return found;
    std::string walked;
    size_t start = 0;
    // Using <= keeps the part after the last dot, even an empty one: "a." looks up "a" and then
    // "". The loop ends when start passes the end.
    while (start <= keyPath.size()) {
        size_t dot = keyPath.find('.', start);
        if (dot == std::string_view::npos)
            dot = keyPath.size();
        const std::string_view part = keyPath.substr(start, dot - start);
        const std::string where = walked.empty() ? "at the top" : "at " + walked;
        if (const plist::Dictionary* dictionary = found.value->dictionary()) {
            found.value = dictionary->find(part);
            if (!found.value)
                return {nullptr, "no key \"" + std::string(part) + "\" in the dictionary " + where};
        } else if (const plist::Array* array = found.value->array()) {
            size_t index = 0;
            // The index must be all decimal digits, so "-1" or "1x" fails. For example, "items.5"
            // on an array of 3 reports "the array at items holds 3 items, none at 5".
            auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), index);
            if (error != std::errc() || end != part.data() + part.size())
                return {nullptr, "\"" + std::string(part) + "\" is no index of the array " + where};
            if (index >= array->size())
                return {nullptr, "the array " + where + " holds " + std::to_string(array->size()) +
                                     " items, none at " + std::string(part)};
            found.value = &(*array)[index];
        } else {
            // A scalar was reached while parts of the path remain.
            return {nullptr, std::string(walked.empty() ? "the top" : walked) + " is " +
                                 plistKindName(found.value->kind()) + ", which holds no \"" +
                                 std::string(part) + "\""};
        }
        // The walked prefix grows only after a step succeeds, so each message names the path up to
        // the failing part.
        walked += (walked.empty() ? "" : ".") + std::string(part);
        start = dot + 1;
    }
    return found;
}

std::string describePlistValue(const plist::Value& value) {
    switch (value.kind()) {
    case plist::Kind::Boolean:
        return *value.boolean() ? "true" : "false";
    case plist::Kind::Integer: {
        const plist::Integer number = *value.integer();
        // An integer is shown signed when its value fits that way, and unsigned otherwise.
        if (auto s = number.signedValue())
            return std::to_string(*s);
        return std::to_string(*number.unsignedValue());
    }
    case plist::Kind::Real:
        return describeReal(*value.real());
    case plist::Kind::String:
        return *value.string();
    case plist::Kind::Date:
        return describeDate(value.date()->secondsSinceReferenceDate);
    case plist::Kind::Data: {
        // Each byte becomes two lowercase hex digits, high nibble first; for example, 171 becomes
        // "ab".
        static const char* hex = "0123456789abcdef";
        std::string text = "<";
        for (std::uint8_t byte : *value.data()) {
            text += hex[byte >> 4];
            text += hex[byte & 15];
        }
        return text + ">";
    }
    case plist::Kind::Array: {
        std::string text = "(";
        for (const plist::Value& item : *value.array())
            text += (text.size() > 1 ? ", " : "") + describePlistValue(item);
        return text + ")";
    }
    case plist::Kind::Dictionary: {
        std::string text = "{";
        for (const auto& [key, item] : *value.dictionary())
            text += key + " = " + describePlistValue(item) + "; ";
        if (text.size() > 1)
            text.pop_back();
        return text + "}";
    }
    }
    // Reached only for a kind outside the listed enumerators, which gives an empty description.
    return {};
}

std::string plistKindName(plist::Kind kind) {
    switch (kind) {
    case plist::Kind::Dictionary:
        return "a dictionary";
    case plist::Kind::Array:
        return "an array";
    case plist::Kind::String:
        return "a string";
    case plist::Kind::Integer:
        return "an integer";
    case plist::Kind::Real:
        return "a real";
    case plist::Kind::Boolean:
        return "a boolean";
    case plist::Kind::Date:
        return "a date";
    case plist::Kind::Data:
        return "data";
    }
    return "a value";
}

} // namespace brimoltsim
