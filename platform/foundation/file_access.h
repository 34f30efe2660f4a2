#pragma once
// Foundation's access to files. Paths given to Foundation are device paths; they map to host
// paths below the root of the running device (sim::Device::hostPath). With no device (plain
// framework tests), a path is used as a host path as it is.
//
// On a device every call first asks the device's file system whether the acting user (mobile,
// inside a device process) may do it (sim::FileOwnership), and fails with EACCES where the
// device would refuse; what a call makes becomes that user's.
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

// Opens a file as open(2) does (O_CREAT makes it when missing); the descriptor, or -errno.
int openFile(std::string_view devicePath, int flags);

// Each 0 on success, else errno.
int createFolder(std::string_view devicePath, bool withIntermediates);
int removeItem(std::string_view devicePath); // a file, or a folder with everything it holds
int moveItem(std::string_view from, std::string_view to);
int copyItem(std::string_view from, std::string_view to);

// What the acting user may do with an existing item, as the device judges it (the access(2)
// questions of NSFileManager).
bool mayRead(std::string_view devicePath);
bool mayWrite(std::string_view devicePath);
bool mayRemove(std::string_view devicePath);

} // namespace ns::files
