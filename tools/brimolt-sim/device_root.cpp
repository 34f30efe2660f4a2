/*
 * Makes a uniquely named folder under the host's temporary folder with mkdtemp when constructed.
 * When destroyed, it deletes that folder and everything in it unless keep() was called, and
 * ignores any error from the removal.
 */
#include "device_root.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace brimoltsim {

DeviceRoot::DeviceRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brimolt-sim-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::filesystem::filesystem_error("cannot make the device's root folder", pattern,
                                                std::error_code(errno, std::generic_category()));
    path_ = pattern;
}

DeviceRoot::~DeviceRoot() {
    if (keep_)
        return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace brimoltsim
