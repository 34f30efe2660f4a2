/*
 * Each install helper hands the test device's module installer a dylib, its module name and either
 * the package's filter or a list of bundle identifiers to load into. installMessenger fills a
 * MessengerInstall and passes it on. writeSwitch serialises a one-key XML plist to the preference
 * path. The open helpers launch a copy and tap a bar button by its title, and postChange posts a
 * Darwin notification and then lets the device settle.
 */
#include "settings_device.h"

#include "install.h"

#include "plist/value.hpp"
#include "plist/xml_writer.hpp"

namespace brimolt::settingspanel::testing {

// The match is by title and class only, so a RippleButton titled "System Status" in any panel on
// screen counts.
bool panelShown(uikit::automation::Driver& screen) {
    return screen.exists(uikit::automation::ViewQuery::withText("System Status").inClass("RippleButton"));
}

void SettingsDevice::installLibrary() {
    installModuleWithFilter("BRTNewSettings.dylib", "BRTNewSettings", BRIMOLT_SETTINGSPANEL_FILTER);
}

void SettingsDevice::installLibraryFor(const std::vector<std::string>& bundles) {
    installModule("BRTNewSettings.dylib", "BRTNewSettings", bundles);
}

// The filter is the messenger copies from test_support plus extraBundles, so the probe loads only
// into those processes.
void SettingsDevice::installProbe(const std::vector<std::string>& extraBundles) {
    installModule("SettingsHostProbe.dylib", "SettingsHostProbe",
                  test_support::messengerCopies(extraBundles));
}

void SettingsDevice::installHostProfileAnswer() {
    installModule("HostProfileAnswer.dylib", "HostProfileAnswer", test_support::messengerCopies());
}

// With version nullopt, install.version still receives kLaterVersion; only withoutVersion records
// that the key is absent.
void SettingsDevice::installMessenger(std::string_view bundleId, std::optional<std::string> version,
                                      std::vector<std::string> omit, std::string_view executableName) {
    messenger::MessengerInstall install;
    install.bundleIdentifier = std::string(bundleId);
    install.version = version.value_or(kLaterVersion);
    install.withoutVersion = !version;
    install.executableName = std::string(executableName);
    install.omit = std::move(omit);
    messenger::installMessenger(device(), install);
}

// The whole file is replaced, so any other keys a test wrote before are dropped.
void SettingsDevice::writeSwitch(bool on) {
    plist::Dictionary root;
    root.set("enSettings", plist::Value(on));
    device().writeFile(kSettingsFile, plist::writeXML(plist::Value(std::move(root))));
}

uikit::automation::Driver SettingsDevice::openSettings(std::string_view bundleId) {
    launch(bundleId);
    uikit::automation::Driver screen = driver(bundleId);
    screen.tapBarButton("Settings");
    return screen;
}

uikit::automation::Driver SettingsDevice::openLists(std::string_view bundleId) {
    launch(bundleId);
    uikit::automation::Driver screen = driver(bundleId);
    screen.tapBarButton("Broadcast Lists");
    return screen;
}

// Running until idle lets every observer handle the notification before the test reads what it
// changed.
void SettingsDevice::postChange(std::string_view name) {
    device().darwin().post(name);
    device().runUntilIdle();
}

} // namespace brimolt::settingspanel::testing
