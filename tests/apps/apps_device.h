#pragma once
// A simulated device booted with SpringBoard's stand-in, for the tests of the app stand-ins,
// with a few conveniences for installing, launching and driving messenger copies.
#include "delivery.h"
#include "install.h"
#include "test_device.h"

#include <string>
#include <string_view>
#include <vector>

namespace apps_test {

inline constexpr const char* kCopy0 = "net.whatsapp.WhatsApp";
inline constexpr const char* kOld = "2.11.8";
inline constexpr const char* kNew = "2.11.14";

class AppsDevice : public brimolt::test_support::TestDevice {
  public:
    explicit AppsDevice(std::string_view profileKey = "iphone5-ios7") : TestDevice("apps", profileKey) {}

    void install(std::string_view bundleId, std::string_view version, std::vector<std::string> omit = {});

    // Receipts that left the device for a copy, as "<kind> <message id> <selector>".
    std::vector<std::string> receipts(std::string_view bundleId = kCopy0);
};

} // namespace apps_test
