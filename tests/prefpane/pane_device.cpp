/*
 * Sets up a simulated device with Settings and the preference bundle installed, and gives tests
 * ways to drive and inspect it. The constructor copies the bundle binary, each file from a
 * ';'-separated build list, and the loader entry onto the device, then waits until idle. Every
 * driver and in-process run goes through launchSettings, which throws when Settings is not
 * running. Preferences are read back from each domain's plist file. Darwin notifications are
 * counted through an observer on SpringBoard into a map that the observer callback shares with the
 * device.
 */
#include "pane_device.h"

#include "settings_install.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace prefpane_test {

namespace fs = std::filesystem;
namespace support = brimolt::test_support;

namespace {

// Splits on ';' and drops empty pieces, so "a;;b;" gives {"a", "b"}.
std::vector<std::string> listOf(const std::string& joined) {
    std::vector<std::string> items;
    std::stringstream in(joined);
    for (std::string item; std::getline(in, item, ';');)
        if (!item.empty())
            items.push_back(item);
    return items;
}

} // namespace

std::string preferencePath(std::string_view domain) {
    // Domain "x" maps to x.plist in the mobile user's Preferences folder.
    return "/var/mobile/Library/Preferences/" + std::string(domain) + ".plist";
}

std::string changedNotification(std::string_view domain) {
    // Domain "x" gives "x.preferences-changed", the name the tests watch.
    return std::string(domain) + ".preferences-changed";
}

PaneDevice::PaneDevice(std::string_view profileKey)
    : TestDevice("prefpane", profileKey), delivered_(std::make_shared<std::map<std::string, int>>()) {
    settings::installSettings(device());
    device().copyIn(support::builtModule("BrimoltPrefs"), std::string(kBundlePath) + "/BrimoltPrefs");
    // Each listed file goes into the bundle folder under its own file name, without its host
    // directories.
    for (const std::string& file : listOf(BRIMOLT_PREFPANE_BUNDLE_FILES))
        device().copyIn(file, std::string(kBundlePath) + "/" + fs::path(file).filename().string());
    device().copyIn(BRIMOLT_PREFPANE_LOADER_ENTRY,
                    "/Library/PreferenceLoader/Preferences/BrimoltPrefs.plist");
    // Lets the device finish reacting to the copies before any test starts.
    device().runUntilIdle();
}

void PaneDevice::installBrowser() {
    sim::AppManifest manifest;
    manifest.bundleIdentifier = "org.example.WebBrowser";
    manifest.version = "1.0";
    manifest.executableName = "WebBrowser";
    manifest.urlSchemes = {"http", "https"};
    device().installApp(support::builtModule("PrefpaneWebBrowser"), manifest);
}

void PaneDevice::installHushmark() {
    installModuleWithFilter("hushmark.dylib", "hushmark", BRIMOLT_HUSHMARK_FILTER);
    device().respring();
    device().runUntilIdle();
}

sim::Process& PaneDevice::launchSettings() {
    sim::Process* p = device().launch(kSettingsApp);
    // A null process and one that has already stopped are both treated as a failed start.
    if (!p || !p->isRunning())
        throw std::runtime_error("Settings did not start");
    device().runUntilIdle();
    return *p;
}

uikit::automation::Driver PaneDevice::settings() {
    // Each call builds a new Driver over the Settings process.
    return uikit::automation::Driver(launchSettings());
}

uikit::automation::Driver PaneDevice::openFirstPane() {
    auto driver = settings();
    driver.tapRow("Brimolt");
    return driver;
}

uikit::automation::Driver PaneDevice::openSecondPane() {
    auto driver = openFirstPane();
    driver.tapRow("Copies and features");
    return driver;
}

void PaneDevice::runInSettings(const std::function<void()>& work) {
    sim::Process& p = launchSettings();
    p.run(work);
    device().runUntilIdle();
    // ASSERT_TRUE in a void function returns from it, and the crash reason is printed when the
    // work brought Settings down.
    ASSERT_TRUE(p.isRunning()) << p.crashReason();
}

std::optional<plist::Value> PaneDevice::preferences(std::string_view domain) const {
    std::string bytes = device().readFile(preferencePath(domain));
    // A missing or empty file gives nullopt instead of a parse attempt.
    if (bytes.empty())
        return std::nullopt;
    return support::parsePlist(bytes);
}

std::optional<plist::Value> PaneDevice::preference(std::string_view domain, std::string_view key) const {
    auto file = preferences(domain);
    // Gives nullopt when the file is missing, when its root is not a dictionary, or when the key
    // is absent.
    const plist::Dictionary* dict = file ? file->dictionary() : nullptr;
    const plist::Value* value = dict ? dict->find(key) : nullptr;
    if (!value)
        return std::nullopt;
    return *value;
}

void PaneDevice::watch(const std::string& name) {
    sim::Process* sb = device().springboard();
    if (!sb)
        throw std::runtime_error("SpringBoard is not running");
    // Watching a name again resets its count to 0. The lambda keeps its own copy of the shared_ptr
    // and counts by the name that was posted.
    auto counts = delivered_;
    (*counts)[name] = 0;
    device().darwin().addObserver(*sb, name, this,
                                  [counts](const std::string& posted) { ++(*counts)[posted]; });
}

int PaneDevice::deliveries(const std::string& name) const {
    // A name that was never watched or posted reads as 0.
    auto it = delivered_->find(name);
    return it == delivered_->end() ? 0 : it->second;
}

} // namespace prefpane_test
