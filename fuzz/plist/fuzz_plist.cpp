// Feeds arbitrary bytes to plist::parse. Whatever is read must be written as XML, read back to an
// equal value (dates to the second, as XML keeps them), and written again to the very same text.
#include "plist/reader.hpp"
#include "plist/xml_writer.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace {

// The value as XML carries it: dates rounded down to the second.
plist::Value asWritten(plist::Value value) {
    std::vector<plist::Value*> pending{&value};
    while (!pending.empty()) {
        plist::Value* current = pending.back();
        pending.pop_back();
        if (const plist::Date* date = current->date()) {
            *current = plist::Date{std::floor(date->secondsSinceReferenceDate)};
        } else if (plist::Array* array = current->array()) {
            for (plist::Value& element : *array)
                pending.push_back(&element);
        } else if (plist::Dictionary* dictionary = current->dictionary()) {
            for (const auto& entry : *dictionary)
                pending.push_back(dictionary->find(entry.first));
        }
    }
    return value;
}

[[noreturn]] void failure(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Smaller budgets than the defaults keep each run fast; the limits themselves are what is tested.
    plist::Limits limits;
    limits.maxObjects = 20000;
    limits.maxPayloadBytes = std::size_t{4} << 20;
    plist::ParseResult first = plist::parse(std::as_bytes(std::span(data, size)), limits);
    if (!first) {
        if (first.error.empty())
            failure("refused without a reason", "");
        return 0;
    }

    std::string xml = plist::writeXML(*first.value);
    // The XML form of a value is larger than the input it came from; only the input limit gives way.
    plist::Limits rereading = limits;
    rereading.maxInputBytes = std::numeric_limits<std::size_t>::max();
    plist::ParseResult second = plist::parse(std::as_bytes(std::span(xml.data(), xml.size())), rereading);
    if (!second)
        failure(("written XML is unreadable: " + second.error).c_str(), xml);
    if (!(*second.value == asWritten(*first.value)))
        failure("written XML reads back to a different value", xml);
    if (plist::writeXML(*second.value) != xml)
        failure("writing the value read back gives other text", xml);
    return 0;
}
