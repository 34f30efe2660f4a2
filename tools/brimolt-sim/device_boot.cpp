/*
 * Boots a simulated device. bootDevice builds the Device with the SpringBoard module from this
 * build, then copies in the system wallpapers and installs Settings. It finally runs the device
 * until idle so that what those steps set going has finished before the device is returned.
 */
#include "device_boot.h"

#include "settings_install.h"
#include "springboard_module.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace brimoltsim {

fs::path systemWallpapersFolder() {
    // An empty variable counts as unset and falls back to the built folder.
    if (const char* folder = std::getenv("BRIMOLT_SYSTEM_WALLPAPERS_DIR"); folder && *folder)
        return folder;
    return BRIMOLT_BUILT_SYSTEM_WALLPAPERS;
}

void installSystemWallpapers(sim::Device& device, const fs::path& folder) {
    std::error_code error;
    if (!fs::is_directory(folder, error))
        throw std::runtime_error("no system wallpapers at " + folder.string() +
                                 " (build the target brimolt_resources)");
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    // Files are sorted so that they are copied in the same order on every run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files)
        device.copyIn(file, "/Library/Wallpaper/" + fs::relative(file, folder).generic_string());
}

std::unique_ptr<sim::Device> bootDevice(const sim::DeviceProfile& profile, const fs::path& root) {
    auto device = std::make_unique<sim::Device>(profile, root, springboard::builtSpringBoardModule());
    installSystemWallpapers(*device);
    settings::installSettings(*device);
    // Runs until idle only after both installs, so the returned device has settled.
    device->runUntilIdle();
    return device;
}

} // namespace brimoltsim
