/*
 * Installs the Settings module on a simulated device as a system app, taking the module file from
 * an environment override or from the path this build made.
 */
#include "settings_install.h"

#include "settings_classes.h"

#include "device/device.h"

#include <cstdlib>

namespace settings {

std::filesystem::path builtSettingsModule() {
    // An empty BRIMOLT_MODULE_DIR counts as unset and falls back to the built module.
    if (const char* dir = std::getenv("BRIMOLT_MODULE_DIR"); dir && *dir)
        return std::filesystem::path(dir) / kSettingsExecutable;
    return BRIMOLT_SETTINGS_MODULE;
}

std::string installSettings(sim::Device& device) {
    sim::AppManifest manifest;
    manifest.bundleIdentifier = kSettingsBundleIdentifier;
    manifest.version = "1.0";
    manifest.executableName = kSettingsExecutable;
    manifest.displayName = "Settings";
    manifest.urlSchemes = {"prefs"};
    manifest.systemApp = true;
    // Answers what installApp returns for this manifest.
    return device.installApp(builtSettingsModule(), manifest);
}

} // namespace settings
