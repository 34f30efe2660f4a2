#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace brimolt::record {

// A regular file open for reading, closed when the object goes.
class ReadOnlyFile {
  public:
    // nullopt, with errno telling why, when nothing is at `path`, it cannot be opened for reading,
    // or it is not a regular file (a folder, a pipe, a device). Never blocks on a pipe.
    static std::optional<ReadOnlyFile> open(const std::string& path);

    ReadOnlyFile(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile();

    // Reads the next bytes until `buffer` is full or the file ends, and returns how many were read:
    // fewer than the buffer holds only at the end of the file. nullopt on a read error (errno).
    std::optional<std::size_t> readInto(std::span<char> buffer);

  private:
    explicit ReadOnlyFile(int descriptor) : descriptor_(descriptor) {}
    void close() noexcept;

    int descriptor_ = -1;
};

} // namespace brimolt::record
