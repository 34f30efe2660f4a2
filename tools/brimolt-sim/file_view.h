#pragma once
// Device files as `cat` shows them: images by their kind and size, property lists as XML
// whatever their format, text as it is (other control characters escaped), anything else
// by its size.
#include <optional>
#include <string>
#include <string_view>

namespace sim {
class Device;
}

namespace brimoltsim {

// The file's view; nothing when there is no regular file at the path.
std::optional<std::string> viewDeviceFile(const sim::Device& device, std::string_view devicePath);

// The view of a file's bytes.
std::string viewBytes(std::string_view bytes);

// The folder's entries as `ls` shows them, sorted, one per line: folders with a trailing "/",
// links as "name -> target". Nothing when there is no folder at the path.
std::optional<std::string> listDeviceFolder(const sim::Device& device, std::string_view devicePath);

} // namespace brimoltsim
