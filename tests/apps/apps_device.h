#pragma once
// A simulated device booted with SpringBoard's stand-in, for the tests of the app stand-ins,
// with a few conveniences for installing, launching and driving messenger copies.
#include "delivery.h"
#include "install.h"

#include "device/device.h"
#include "uikit/automation.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace apps_test {

inline constexpr const char* kCopy0 = "net.whatsapp.WhatsApp";
inline constexpr const char* kOld = "2.11.8";
inline constexpr const char* kNew = "2.11.14";

class AppsDevice {
  public:
    explicit AppsDevice(std::string_view profileKey = "iphone5-ios7");
    ~AppsDevice();
    AppsDevice(const AppsDevice&) = delete;
    AppsDevice& operator=(const AppsDevice&) = delete;

    sim::Device& device() { return *device_; }

    void install(std::string_view bundleId, std::string_view version, std::vector<std::string> omit = {});
    // Launches an installed copy and lets its launch settle; fails the test when it does not run.
    sim::Process& launch(std::string_view bundleId);
    uikit::automation::Driver driver(std::string_view bundleId);

    // Receipts that left the device for a copy, as "<kind> <message id> <selector>".
    std::vector<std::string> receipts(std::string_view bundleId = kCopy0);
    // Whether the syslog has a line containing the text.
    bool logged(std::string_view text) const;

  private:
    std::filesystem::path root_;
    std::unique_ptr<sim::Device> device_;
};

} // namespace apps_test
