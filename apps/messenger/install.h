#pragma once
// Installing copies of the messenger on a simulated device. A copy is the messenger's module
// installed as "WhatsApp" (or another executable name) under its own bundle identifier, with
// an Info.plist naming its version (or none), the URL scheme "whatsapp", the audio document
// types it opens and, for test builds, the members it leaves out.
#include <filesystem>
#include <string>
#include <vector>

namespace sim {
class Device;
}

namespace messenger {

inline constexpr const char* kExecutableName = "WhatsApp";
inline constexpr const char* kLaterVersion = "2.11.14";

// net.whatsapp.WhatsApp for copy 0, net.whatsapp.WhatsApp1 to ...5 for copies 1 to 5.
std::string copyBundleIdentifier(int copy);

struct MessengerInstall {
    std::string bundleIdentifier = "net.whatsapp.WhatsApp";
    std::string version = kLaterVersion; // "2.11.8" for the old version
    bool withoutVersion = false;         // an Info.plist without CFBundleVersion
    std::string executableName = kExecutableName;
    // Members the build leaves out, as "Class", "Class selector:", "Class +selector" or
    // "Class _ivar" (written to Info.plist as StandInOmit).
    std::vector<std::string> omit;
    // The module to install; empty for the one this build made.
    std::filesystem::path module;
};

// The messenger module built with the project (BRIMOLT_MODULE_DIR/WhatsApp when that
// variable is set).
std::filesystem::path builtMessengerModule();

// Installs (or reinstalls: a running copy ends, its data stays) a copy; answers the device
// path of its bundle.
std::string installMessenger(sim::Device& device, const MessengerInstall& install);

} // namespace messenger
