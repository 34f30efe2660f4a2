#pragma once
// A simulated device for the tests of the suite's libraries: booted with SpringBoard's stand-in
// on a root folder of its own, named after the running test and removed with the device, with
// the steps the tests share (built modules and their filter lists in the loader's folder,
// launching apps, driving their screens).
#include "device/device.h"
#include "plist/value.hpp"
#include "runtime/runtime.h"
#include "uikit/automation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace messenger {
struct MessengerInstall;
}

namespace brimolt::test_support {

// The device path of a file in the folder the loader reads libraries and their filter lists from.
std::string libraryPath(std::string_view file);

// A folder in the temporary directory for one device of the running test (prefix, process,
// a counter and the test's name), with nothing in it yet.
std::filesystem::path freshRoot(std::string_view prefix);

// A module built by brimolt_module() (BRIMOLT_MODULE_DIR is set by brimolt_test).
std::filesystem::path builtModule(std::string_view file);

// A loader filter list naming these bundle identifiers.
std::string filterPlist(const std::vector<std::string>& bundles);

// The bundle identifiers of the messenger's six copies, copy 0 first, then the further ones given.
std::vector<std::string> messengerCopies(const std::vector<std::string>& further = {});

// A property list's value; nullopt when the bytes do not read as one.
std::optional<plist::Value> parsePlist(std::string_view bytes);

// A PNG of the given size.
std::string pngBytes(std::uint32_t width, std::uint32_t height);

// Runs work as a process; fails the test when the process does not survive it.
void runIn(sim::Process& p, const std::function<void()>& work);

// The screen on top of the selected tab's navigation stack (or of the root's own stack).
objc::Ref<> topScreen(sim::Process& p);

class TestDevice {
  public:
    // A device of the profile named by the key; `rootPrefix` names its root folder.
    TestDevice(std::string_view rootPrefix, std::string_view profileKey);
    TestDevice(std::string_view rootPrefix, const sim::DeviceProfile& profile);
    ~TestDevice();
    TestDevice(const TestDevice&) = delete;
    TestDevice& operator=(const TestDevice&) = delete;

    sim::Device& device() { return *device_; }
    const sim::Device& device() const { return *device_; }

    // A module built with the project in the loader's folder as `name`.dylib, with a filter list
    // naming these bundles, or the filter list file given.
    void installModule(std::string_view moduleFile, std::string_view name,
                       const std::vector<std::string>& bundles);
    void installModuleWithFilter(std::string_view moduleFile, std::string_view name,
                                 const std::filesystem::path& filterFile);

    // Launches an installed app and lets the device settle; the process may have ended by then.
    sim::Process& start(std::string_view bundleId);
    // The same, and fails the test when the app did not survive its launch.
    sim::Process& launch(std::string_view bundleId);
    // Drives the screens of a running app.
    uikit::automation::Driver driver(std::string_view bundleId);

    // Files on the device, by device path.
    void writeFile(std::string_view devicePath, std::string_view bytes) {
        device_->writeFile(devicePath, bytes);
    }
    std::string readFile(std::string_view devicePath) const { return device_->readFile(devicePath); }
    bool exists(std::string_view devicePath) const { return device_->exists(devicePath); }

    // How many syslog lines contain the text; whether any does.
    std::size_t logLines(std::string_view text) const { return device_->syslogMatching(text).size(); }
    bool logged(std::string_view text) const { return logLines(text) > 0; }

  protected:
    // Fails the test when the process has ended, naming it as `what`.
    static void expectRunning(const sim::Process& p, std::string_view what);

  private:
    std::filesystem::path root_;
    std::unique_ptr<sim::Device> device_;
};

} // namespace brimolt::test_support
