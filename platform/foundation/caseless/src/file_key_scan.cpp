#include "file_key_scan.h"

#include "file_reader.h"
#include "key_scanner.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace caseless {

std::optional<KeySearchResult> scanFileForKey(int descriptor, std::string_view key, bool checkUtf8,
                                              std::size_t bufferSize) {
    if (!isRegularFile(descriptor))
        return std::nullopt;
    KeyScanner scanner(key, checkUtf8);
    // Every refill must bring new bytes besides the carried ones.
    const std::size_t capacity = std::max(bufferSize, 2 * scanner.overlap());
    const auto buffer = std::make_unique_for_overwrite<char[]>(capacity);
    std::size_t carried = 0;
    for (;;) {
        const std::optional<std::size_t> count =
            readInto(descriptor, {buffer.get() + carried, capacity - carried});
        if (!count)
            return std::nullopt;
        const std::size_t length = carried + *count;
        // readInto stops short of a full buffer only at the end of the file.
        const bool last = length < capacity;
        scanner.scan({buffer.get(), length}, carried, last);
        if (last || !scanner.wantsMoreText())
            break;
        carried = std::min(scanner.overlap(), length);
        std::memmove(buffer.get(), buffer.get() + length - carried, carried);
    }
    return scanner.result();
}

} // namespace caseless
