/*
 * Reads and writes whole property-list files on host paths. Reading loads all the bytes and parses
 * them. Writing serialises the value into a sibling ".tmp" file, then renames it over the target
 * instead of rewriting the target in place.
 */
#include "plist_file.h"

#include "plist/reader.hpp"
#include "plist/writer.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

namespace messenger {

std::optional<plist::Value> readPlistFile(const std::filesystem::path& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    if (!in)
        return std::nullopt;
    // Binary mode keeps the bytes unchanged, which binary property lists need.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto result = plist::parse(std::as_bytes(std::span(bytes.data(), bytes.size())));
    if (!result)
        return std::nullopt;
    return std::move(result.value);
}

bool writePlistFile(const std::filesystem::path& hostPath, const plist::Value& value) {
    std::error_code ec;
    // Errors from creating folders are ignored here; a failure shows up when the temporary file
    // cannot be opened.
    std::filesystem::create_directories(hostPath.parent_path(), ec);
    std::filesystem::path temporary = hostPath;
    temporary += ".tmp";
    {
        // The inner scope closes and flushes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        std::string bytes = plist::write(value);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            return false;
    }
    // A failed rename returns false and can leave the ".tmp" file behind.
    std::filesystem::rename(temporary, hostPath, ec);
    return !ec;
}

} // namespace messenger
