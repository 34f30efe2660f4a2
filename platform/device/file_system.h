#pragma once
// The device's file system: a root folder on the host below which every device path lives.
#include <filesystem>
#include <string_view>

namespace sim {

class FileSystemRoot {
  public:
    // `root` is made absolute and canonical; it must exist.
    explicit FileSystemRoot(const std::filesystem::path& root);

    const std::filesystem::path& root() const { return root_; }

    // Maps a device path to the host path below the root, resolving the path as a process
    // confined to the root would: ".." stops at the root, a symbolic link with an absolute
    // target resolves against the root, a relative target against its folder, and the
    // result holds no symbolic link, so the host never follows one out. A path with too many
    // links (a loop) maps to a location below the root that does not exist. A relative
    // device path counts from "/"; text after a NUL byte is ignored.
    std::filesystem::path hostPath(std::string_view devicePath) const;

  private:
    std::filesystem::path root_;
};

} // namespace sim
