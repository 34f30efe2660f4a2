/*
 * Picks a reader for a whole property-list buffer by its first bytes, and returns the value, the
 * format it chose and an error message. parse rejects empty or oversized input before any reader
 * runs, then builds one ReadContext that the chosen reader charges objects, payload and depth to
 * and records its first error in. A "bplist" prefix selects the binary reader; otherwise markup at
 * the start of the content selects XML, and anything else is read as OpenStep. Memory exhaustion
 * is caught and turned into an error.
 */
#include "plist/reader.hpp"

#include "binary_reader.hpp"
#include "open_step_reader.hpp"
#include "read_context.hpp"
#include "xml_reader.hpp"

#include <new>
#include <string_view>

namespace plist {

namespace {

constexpr std::string_view kBinaryMagic = "bplist";
constexpr std::string_view kBinaryVersion = "00";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

ParseResult read(std::span<const std::uint8_t> bytes, detail::ReadContext& context) {
    ParseResult result;
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with(kBinaryMagic)) {
        result.format = Format::Binary;
        // substr stops at the end of the input, so a short file such as "bplist0" compares "0"
        // against "00" and is refused instead of being read past its end.
        if (text.substr(kBinaryMagic.size(), kBinaryVersion.size()) != kBinaryVersion)
            context.fail("unsupported binary property list version");
        else
            result.value = detail::readBinary(bytes, context);
        return result;
    }
    // The mark is dropped only from the text given to the OpenStep reader; the XML reader still
    // receives the untouched bytes.
    if (text.starts_with(kUtf8ByteOrderMark))
        text.remove_prefix(kUtf8ByteOrderMark.size());
    // Leading white space is skipped only for choosing the format; the OpenStep reader still sees
    // it.
    std::string_view content = text;
    while (!content.empty() && isSpace(content.front()))
        content.remove_prefix(1);
    if (content.empty()) {
        context.fail("no content");
    } else if (content.starts_with("<?") || content.starts_with("<!") || content.starts_with("<plist")) {
        result.format = Format::XML;
        result.value = detail::readXml(bytes, context);
    } else {
        result.format = Format::OpenStep;
        result.value = detail::readOpenStep(text, context);
    }
    return result;
}

} // namespace

ParseResult parse(std::span<const std::byte> bytes, const Limits& limits) {
    if (bytes.empty())
        return ParseResult{std::nullopt, Format::XML, "empty input"};
    if (bytes.size() > limits.maxInputBytes)
        return ParseResult{std::nullopt, Format::XML,
                           "input larger than " + std::to_string(limits.maxInputBytes) + " bytes"};
    // One context serves the whole read, so limits are counted across every nested value and only
    // the first failure is kept.
    detail::ReadContext context(limits);
    ParseResult result;
    try {
        result = read({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, context);
    } catch (const std::bad_alloc&) {
        result.value.reset();
        context.fail("out of memory");
    }
    // A reader that returned nothing without calling fail still yields a non-empty message.
    if (!result.value)
        result.error = context.error().empty() ? "unreadable property list" : context.error();
    return result;
}

} // namespace plist
