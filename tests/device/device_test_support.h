#pragma once
// A fresh device on a temporary root folder for each test, and the test modules.
#include "../support/temporary_folder.h"
#include "device/device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace sim::testing {

using brimolt::test_support::TemporaryFolder;

// A module built by brimolt_module() (BRIMOLT_MODULE_DIR is set by brimolt_test).
inline std::filesystem::path moduleFile(const std::string& fileName) {
    const char* dir = std::getenv("BRIMOLT_MODULE_DIR");
    if (!dir)
        throw std::runtime_error("BRIMOLT_MODULE_DIR is not set");
    return std::filesystem::path(dir) / fileName;
}

class DeviceTest : public ::testing::Test {
  protected:
    explicit DeviceTest(const DeviceProfile& profile = defaultProfile())
        : root_(), device_(std::make_unique<Device>(profile, root_.path() / "root")) {}

    Device& device() { return *device_; }
    // Installs an app without code of its own (enough for processes to exist).
    Process* launchBare(const std::string& bundleIdentifier, const std::string& executableName) {
        device_->installApp({}, bundleIdentifier, "1.0", executableName);
        return device_->launch(bundleIdentifier);
    }
    const TemporaryFolder& scratch() const { return root_; }

  private:
    TemporaryFolder root_;
    std::unique_ptr<Device> device_;
};

} // namespace sim::testing
