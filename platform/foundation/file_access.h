#pragma once
// Foundation's access to files. Paths given to Foundation are device paths; they map to host
// paths below the root of the running device (sim::Device::hostPath). With no device (plain
// framework tests), a path is used as a host path as it is.
//
// Whole-file writes follow the platform: a non-atomic write replaces the file's contents in
// place; an atomic write goes to a new file in the same folder, which then takes the place of
// the old one by rename, so readers see the old or the new contents, never a part. A failed
// write leaves no temporary file behind. Failures are reported as errno values, never thrown.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ns::files {

std::filesystem::path hostPath(std::string_view devicePath);

struct ReadResult {
    std::optional<std::string> bytes; // the whole file, when it could be read
    int error = 0;                    // errno otherwise
};
ReadResult readWhole(std::string_view devicePath);

// 0 on success, else errno.
int writeWhole(std::string_view devicePath, std::string_view bytes, bool atomically);

} // namespace ns::files
