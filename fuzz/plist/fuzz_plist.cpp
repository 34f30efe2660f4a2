// Feeds arbitrary bytes to plist::parse. Whatever is read must be written (as XML, or binary when
// XML cannot carry its strings), read back to an equal value (dates to the second when in XML, as XML
// keeps them), and written again to the very same bytes.
#include "plist/reader.hpp"
#include "plist/writer.hpp"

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

    std::string written = plist::write(*first.value);
    // The written form of a value may be larger than the input it came from; only the input limit
    // gives way.
    plist::Limits rereading = limits;
    rereading.maxInputBytes = std::numeric_limits<std::size_t>::max();
    plist::ParseResult second =
        plist::parse(std::as_bytes(std::span(written.data(), written.size())), rereading);
    if (!second)
        failure(("written property list is unreadable: " + second.error).c_str(), written);
    const bool xml = second.format == plist::Format::XML;
    if (xml != plist::xmlCanCarry(*first.value))
        failure("written in the wrong form", written);
    if (!(*second.value == (xml ? asWritten(*first.value) : *first.value)))
        failure("written property list reads back to a different value", written);
    if (plist::write(*second.value) != written)
        failure("writing the value read back gives other bytes", written);
    return 0;
}
