#pragma once
// Booting a simulated device as the simulator does: the profile's hardware and system,
// SpringBoard from this build, and the system's own files the suite reads (the system
// wallpapers under /Library/Wallpaper/iPhone/ and /Library/Wallpaper/iPad/).
#include "device/device.h"

#include <filesystem>
#include <memory>

namespace brimoltsim {

// The painted system wallpapers of this build (folders iPhone/ and iPad/); the environment
// variable BRIMOLT_SYSTEM_WALLPAPERS_DIR names another folder.
std::filesystem::path systemWallpapersFolder();

// Copies the system wallpapers into the device's /Library/Wallpaper/. Throws
// std::runtime_error when the folder is missing.
void installSystemWallpapers(sim::Device& device,
                             const std::filesystem::path& folder = systemWallpapersFolder());

// A device on `root` (absent or empty), booted with SpringBoard, the system wallpapers and the
// Settings application.
std::unique_ptr<sim::Device> bootDevice(const sim::DeviceProfile& profile, const std::filesystem::path& root);

} // namespace brimoltsim
