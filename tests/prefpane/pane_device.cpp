#include "pane_device.h"

#include "settings_install.h"
#include "springboard_module.h"

#include "device/loader.h"
#include "plist/Reader.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace prefpane_test {

namespace fs = std::filesystem;

namespace {

fs::path builtModule(const std::string& fileName) {
    const char* dir = std::getenv("BRIMOLT_MODULE_DIR");
    if (!dir || !*dir)
        throw std::runtime_error("BRIMOLT_MODULE_DIR is not set");
    return fs::path(dir) / fileName;
}

std::vector<std::string> listOf(const std::string& joined) {
    std::vector<std::string> items;
    std::stringstream in(joined);
    for (std::string item; std::getline(in, item, ';');)
        if (!item.empty())
            items.push_back(item);
    return items;
}

fs::path makeScratch() {
    std::string pattern = (fs::temp_directory_path() / "brimolt-prefpane-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

} // namespace

std::string preferencePath(std::string_view domain) {
    return "/var/mobile/Library/Preferences/" + std::string(domain) + ".plist";
}

std::string changedNotification(std::string_view domain) {
    return std::string(domain) + ".preferences-changed";
}

PaneDevice::PaneDevice(std::string_view profileKey)
    : scratch_(makeScratch()), delivered_(std::make_shared<std::map<std::string, int>>()) {
    const sim::DeviceProfile* profile = sim::findProfile(profileKey);
    if (!profile)
        throw std::runtime_error("no profile " + std::string(profileKey));
    device_ =
        std::make_unique<sim::Device>(*profile, scratch_ / "root", springboard::builtSpringBoardModule());
    settings::installSettings(*device_);
    device_->copyIn(builtModule("BrimoltPrefs"), std::string(kBundlePath) + "/BrimoltPrefs");
    for (const std::string& file : listOf(BRIMOLT_PREFPANE_BUNDLE_FILES))
        device_->copyIn(file, std::string(kBundlePath) + "/" + fs::path(file).filename().string());
    device_->copyIn(BRIMOLT_PREFPANE_LOADER_ENTRY,
                    "/Library/PreferenceLoader/Preferences/BrimoltPrefs.plist");
    device_->runUntilIdle();
}

PaneDevice::~PaneDevice() {
    device_.reset();
    std::error_code ec;
    fs::remove_all(scratch_, ec);
}

void PaneDevice::installBrowser() {
    sim::AppManifest manifest;
    manifest.bundleIdentifier = "org.example.WebBrowser";
    manifest.version = "1.0";
    manifest.executableName = "WebBrowser";
    manifest.urlSchemes = {"http", "https"};
    device_->installApp(builtModule("PrefpaneWebBrowser"), manifest);
}

void PaneDevice::installHushmark() {
    std::string folder = sim::Loader::kLibraryFolder;
    device_->copyIn(builtModule("hushmark.dylib"), folder + "/hushmark.dylib");
    device_->copyIn(BRIMOLT_HUSHMARK_FILTER, folder + "/hushmark.plist");
    device_->respring();
    device_->runUntilIdle();
}

sim::Process& PaneDevice::launchSettings() {
    sim::Process* p = device_->launch(kSettingsApp);
    if (!p || !p->isRunning())
        throw std::runtime_error("Settings did not start");
    device_->runUntilIdle();
    return *p;
}

uikit::automation::Driver PaneDevice::settings() {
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
    device_->runUntilIdle();
    ASSERT_TRUE(p.isRunning()) << p.crashReason();
}

std::optional<plist::Value> PaneDevice::preferences(std::string_view domain) const {
    std::string bytes = device_->readFile(preferencePath(domain));
    if (bytes.empty())
        return std::nullopt;
    auto parsed = plist::parse(std::as_bytes(std::span(bytes.data(), bytes.size())));
    if (!parsed.value)
        return std::nullopt;
    return *parsed.value;
}

std::optional<plist::Value> PaneDevice::preference(std::string_view domain, std::string_view key) const {
    auto file = preferences(domain);
    const plist::Dictionary* dict = file ? file->dictionary() : nullptr;
    const plist::Value* value = dict ? dict->find(key) : nullptr;
    if (!value)
        return std::nullopt;
    return *value;
}

void PaneDevice::watch(const std::string& name) {
    sim::Process* sb = device_->springboard();
    if (!sb)
        throw std::runtime_error("SpringBoard is not running");
    auto counts = delivered_;
    (*counts)[name] = 0;
    device_->darwin().addObserver(*sb, name, this,
                                  [counts](const std::string& posted) { ++(*counts)[posted]; });
}

int PaneDevice::deliveries(const std::string& name) const {
    auto it = delivered_->find(name);
    return it == delivered_->end() ? 0 : it->second;
}

} // namespace prefpane_test
