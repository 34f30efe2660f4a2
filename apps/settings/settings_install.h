#pragma once
// Installing the Settings application on a simulated device: the module built with the
// project, as the system app com.apple.Preferences ("Preferences") in /Applications.
#include <filesystem>
#include <string>

namespace sim {
class Device;
}

namespace settings {

// BRIMOLT_MODULE_DIR/Preferences when that variable is set, else the module this build made.
std::filesystem::path builtSettingsModule();

// Installs the application; answers the device path of its bundle.
std::string installSettings(sim::Device& device);

} // namespace settings
