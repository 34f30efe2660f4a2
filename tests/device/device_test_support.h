#pragma once
// A fresh device on a temporary root folder for each test, and the test modules.
#include "device/device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace sim::testing {

// A temporary folder, removed with everything below it when the object goes.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brimolt-device-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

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
    const TempFolder& scratch() const { return root_; }

  private:
    TempFolder root_;
    std::unique_ptr<Device> device_;
};

} // namespace sim::testing
