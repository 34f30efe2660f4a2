/*
 * Turns script words into plist values, writes one key into a domain's preference file on the
 * simulated device, and formats stored values for display. setPreference reads the device's
 * current file and keeps its dictionary if it parses. It then sets the key, serialises the whole
 * dictionary again, and replaces the host copy by writing a sibling file and renaming it over the
 * original. preferenceValue is the way in, parsing a script's text by type, and
 * describePreferenceValue is the way out.
 */
#include "preference_file.h"

#include "device/device.h"
#include "plist/reader.hpp"
#include "plist/writer.hpp"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace brimoltsim {

std::string preferenceFilePath(std::string_view domain) {
    return "/var/mobile/Library/Preferences/" + std::string(domain) + ".plist";
}

std::optional<plist::Value> preferenceValue(std::string_view type, std::string_view text) {
    if (type == "bool") {
        if (text == "YES" || text == "true" || text == "1")
            return plist::Value(true);
        if (text == "NO" || text == "false" || text == "0")
            return plist::Value(false);
        return std::nullopt;
    }
    if (type == "int") {
        long long number = 0;
        const char* end = text.data() + text.size();
        // A leading plus is skipped before from_chars, so "+42" gives 42, while "4x" fails because
        // stop lands before end.
        auto [stop, error] = std::from_chars(text.data() + (text.starts_with('+') ? 1 : 0), end, number);
        if (error != std::errc() || stop != end || text.empty())
            return std::nullopt;
        return plist::Value(static_cast<std::int64_t>(number));
    }
    if (type == "real") {
        double number = 0;
        const char* end = text.data() + text.size();
        auto [stop, error] = std::from_chars(text.data(), end, number);
        if (error != std::errc() || stop != end || text.empty())
            return std::nullopt;
        return plist::Value(number);
    }
    if (type == "string")
        return plist::Value(text);
    return std::nullopt;
}

void setPreference(sim::Device& device, std::string_view domain, const std::string& key,
                   const plist::Value& value) {
    const std::string devicePath = preferenceFilePath(domain);
    const std::string existing = device.readFile(devicePath);
    plist::Dictionary settings;
    if (!existing.empty()) {
        auto bytes = std::as_bytes(std::span(existing.data(), existing.size()));
        // Text that does not parse, or that parses to something other than a dictionary, leaves
        // settings empty, so the new file holds only this key.
        if (auto parsed = plist::parse(bytes); parsed && parsed.value->dictionary())
            settings = *parsed.value->dictionary();
    }
    settings.set(key, value);
    const std::string text = plist::write(plist::Value(std::move(settings)));

    // Written beside the file and renamed over it, so a reader sees the old file or the new one.
    const fs::path host = device.hostPath(devicePath);
    fs::create_directories(host.parent_path());
    fs::path partial = host;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out)
            throw std::runtime_error("cannot write " + devicePath);
    }
    // The rename comes after the stream closed at the end of the block above, so the file renamed
    // into place is complete.
    fs::rename(partial, host);
}

std::string describePreferenceValue(const plist::Value& value) {
    switch (value.kind()) {
    case plist::Kind::Boolean:
        return *value.boolean() ? "YES" : "NO";
    case plist::Kind::Integer: {
        const plist::Integer number = *value.integer();
        if (auto s = number.signedValue())
            return std::to_string(*s);
        return std::to_string(*number.unsignedValue());
    }
    case plist::Kind::Real: {
        char text[32];
        // %g keeps six significant digits, so 3.14159265 prints as 3.14159 and 1e20 as 1e+20.
        std::snprintf(text, sizeof text, "%g", *value.real());
        return text;
    }
    case plist::Kind::String:
        return "\"" + *value.string() + "\"";
    default:
        return "(" + std::string(value.kind() == plist::Kind::Dictionary ? "dictionary" : "value") + ")";
    }
}

} // namespace brimoltsim
