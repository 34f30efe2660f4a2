#pragma once
// A simulated device with SpringBoard, messenger copies and the settings library installed the
// way the suite's package installs it (the module beside the package's own filter list), for
// the tests of the settings library. The probe library (modules/settings_host_probe.cpp) may be
// installed beneath it to log what reaches the messenger's own methods.
#include "device/device.h"
#include "runtime/runtime.h"
#include "uikit/automation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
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

class SettingsDevice {
  public:
    explicit SettingsDevice(std::string_view profileKey = "iphone5-ios7");
    ~SettingsDevice();
    SettingsDevice(const SettingsDevice&) = delete;
    SettingsDevice& operator=(const SettingsDevice&) = delete;

    sim::Device& device() { return *device_; }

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
    void writeSettingsFile(std::string_view bytes) { device_->writeFile(kSettingsFile, bytes); }
    std::string settingsFile() const { return device_->readFile(kSettingsFile); }
    bool settingsFileExists() const { return device_->exists(kSettingsFile); }

    sim::Process& launch(std::string_view bundleId);
    uikit::automation::Driver driver(std::string_view bundleId);
    // Launches the copy and opens its settings tab.
    uikit::automation::Driver openSettings(std::string_view bundleId);
    // Launches the copy and opens its broadcast lists screen.
    uikit::automation::Driver openLists(std::string_view bundleId);

    void postChange(std::string_view name = kSettingsChanged);
    std::size_t logLines(std::string_view text) const { return device_->syslogMatching(text).size(); }

  private:
    std::filesystem::path root_;
    std::unique_ptr<sim::Device> device_;
};

// Runs work as a process; fails the test when the process does not survive it.
void runIn(sim::Process& p, const std::function<void()>& work);

// Whether the settings screen on show carries the panel of shortcut buttons.
bool panelShown(uikit::automation::Driver& screen);

// The screen on top of the selected tab's navigation stack.
objc::Ref<> topScreen(sim::Process& p);

} // namespace brimolt::settingspanel::testing
