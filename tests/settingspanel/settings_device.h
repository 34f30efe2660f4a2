#pragma once
// A simulated device with SpringBoard, messenger copies and the settings library installed the
// way the suite's package installs it (the module beside the package's own filter list), for
// the tests of the settings library. The probe library (modules/settings_host_probe.cpp) may be
// installed beneath it to log what reaches the messenger's own methods.
#include "test_device.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimolt::settingspanel::testing {

inline constexpr const char* kCopy0 = "net.whatsapp.WhatsApp";
inline constexpr const char* kOldVersion = "2.11.8";
inline constexpr const char* kLaterVersion = "2.11.14";
inline constexpr const char* kSettingsFile =
    "/var/mobile/Library/Preferences/com.dorvanel.brtnewsettings.plist";
inline constexpr const char* kSettingsChanged = "com.dorvanel.brtnewsettings.preferences-changed";

using test_support::runIn;
// The screen on top of the selected tab's navigation stack.
using test_support::topScreen;

class SettingsDevice : public test_support::TestDevice {
  public:
    explicit SettingsDevice(std::string_view profileKey = "iphone5-ios7")
        : TestDevice("settingspanel", profileKey) {}

    // The library with the package's filter list.
    void installLibrary();
    // The library again, with a filter naming these bundle identifiers instead.
    void installLibraryFor(const std::vector<std::string>& bundles);
    // The probe library beneath it, loaded into the six copies and the further ones given.
    void installProbe(const std::vector<std::string>& extraBundles = {});
    // A test library that gives the settings screen a profileViewControllerDidFinish: of its own.
    void installHostProfileAnswer();

    // A copy of the messenger; `version` nullopt leaves CFBundleVersion out of its Info.plist.
    void installMessenger(std::string_view bundleId, std::optional<std::string> version = kLaterVersion,
                          std::vector<std::string> omit = {}, std::string_view executableName = "WhatsApp");

    // The library's preference file holding enSettings only, or these bytes.
    void writeSwitch(bool on);
    void writeSettingsFile(std::string_view bytes) { device().writeFile(kSettingsFile, bytes); }
    std::string settingsFile() const { return device().readFile(kSettingsFile); }
    bool settingsFileExists() const { return device().exists(kSettingsFile); }

    // Launches the copy and opens its settings tab.
    uikit::automation::Driver openSettings(std::string_view bundleId);
    // Launches the copy and opens its broadcast lists screen.
    uikit::automation::Driver openLists(std::string_view bundleId);

    void postChange(std::string_view name = kSettingsChanged);
};

// Whether the settings screen on show carries the panel of shortcut buttons.
bool panelShown(uikit::automation::Driver& screen);

} // namespace brimolt::settingspanel::testing
