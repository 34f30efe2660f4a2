#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace brimolt::resources {

// One file of a painted set: its path relative to the set's folder and its whole contents.
struct PaintedFile {
    std::string relativePath;
    std::vector<std::uint8_t> bytes;

    friend bool operator==(const PaintedFile&, const PaintedFile&) = default;
};

// Writes each file below `folder`, making folders as needed. Each file is written to a temporary
// name beside it and renamed over the old one, so a file is never seen half written. Throws
// std::runtime_error when a file cannot be written.
void writePaintedFiles(const std::filesystem::path& folder, const std::vector<PaintedFile>& files);

} // namespace brimolt::resources
