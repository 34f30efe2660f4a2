/*
 * Turns device files into the text that cat shows. viewBytes tries, in order, an image header, a
 * property list (binary by its "bplist" prefix, XML by a "<plist" tag in under 1 MiB), UTF-8 text,
 * and finally a bare byte count. viewDeviceFile reads a regular file through the device and passes
 * its bytes to viewBytes. listDeviceFolder lists a folder's host directory sorted, leaving out the
 * device's own .brimolt folder at the root.
 */
#include "file_view.h"

#include "device/device.h"
#include "image/image_header.h"
#include "plist/reader.hpp"
#include "plist/xml_writer.hpp"

#include <algorithm>
#include <cstdio>
#include <span>
#include <vector>

namespace fs = std::filesystem;

namespace brimoltsim {
namespace {

// Checks only the shape of each sequence: the lead byte gives the length (1 to 4) and each
// following byte must be 10xxxxxx. For example C3 A9 passes, while C3 41 and a lone C3 at the end
// fail.
bool isUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        size_t length = lead < 0x80           ? 1
                        : (lead >> 5) == 0x6  ? 2
                        : (lead >> 4) == 0xE  ? 3
                        : (lead >> 3) == 0x1E ? 4
                                              : 0;
        if (length == 0 || i + length > bytes.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

std::string escapedText(std::string_view text) {
    std::string shown;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Newline, tab and every byte from 0x20 up, including the bytes of multi-byte UTF-8
        // characters, pass through unchanged. A carriage return becomes \r, and any other control
        // byte becomes \xHH, so 0x1B becomes \x1B.
        if (c == '\n' || c == '\t' || u >= 0x20)
            shown += c;
        else if (c == '\r')
            shown += "\\r";
        else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", u);
            shown += escape;
        }
    }
    return shown;
}

std::string byteCount(size_t n) {
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

} // namespace

std::string viewBytes(std::string_view bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (auto header = brimolt::image::readImageHeader(std::span(data, bytes.size()))) {
        const char* kind = header->format == brimolt::image::ImageFormat::Png ? "PNG" : "JPEG";
        return std::string(kind) + " image, " + std::to_string(header->size.width) + " x " +
               std::to_string(header->size.height) + " pixels, " + byteCount(bytes.size());
    }
    // A binary plist is recognised by its prefix at any size, but XML is tried only when "<plist"
    // occurs somewhere in under 1 MiB. When parsing fails, the bytes fall through to the text and
    // binary views.
    const bool binaryPlist = bytes.starts_with("bplist");
    const bool xmlPlist = bytes.find("<plist") != std::string_view::npos && bytes.size() < (size_t{1} << 20);
    if (binaryPlist || xmlPlist) {
        if (auto parsed = plist::parse(std::as_bytes(std::span(bytes.data(), bytes.size())))) {
            std::string xml = plist::writeXML(*parsed.value);
            // Both formats are shown as XML, with a binary one marked on a line before it.
            return binaryPlist ? "(binary property list)\n" + xml : xml;
        }
    }
    if (isUtf8(bytes))
        return escapedText(bytes);
    return "binary data, " + byteCount(bytes.size());
}

std::optional<std::string> viewDeviceFile(const sim::Device& device, std::string_view devicePath) {
    std::error_code error;
    // is_regular_file follows links, so a link to a file is shown as that file, and a folder gives
    // nothing.
    if (!fs::is_regular_file(device.hostPath(devicePath), error))
        return std::nullopt;
    return viewBytes(device.readFile(devicePath));
}

std::optional<std::string> listDeviceFolder(const sim::Device& device, std::string_view devicePath) {
    const fs::path folder = device.hostPath(devicePath);
    std::error_code error;
    if (!fs::is_directory(folder, error))
        return std::nullopt;
    // The device keeps its own books (mapped module copies) in a hidden folder of the root,
    // which is no part of the device's file system.
    const bool root = fs::equivalent(folder, device.hostRoot(), error);
    std::vector<std::string> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        if (root && name == ".brimolt")
            continue;
        // The link test comes before the folder test, so a link to a folder shows as "name ->
        // target" rather than "name/".
        if (entry.is_symlink(error))
            name += " -> " + fs::read_symlink(entry.path(), error).string();
        else if (entry.is_directory(error))
            name += "/";
        entries.push_back(std::move(name));
    }
    std::sort(entries.begin(), entries.end());
    std::string listing;
    for (const std::string& entry : entries)
        listing += entry + "\n";
    // The last newline is dropped, so an empty folder yields an empty string and not nothing.
    if (!listing.empty())
        listing.pop_back();
    return listing;
}

} // namespace brimoltsim
