#pragma once
// The hardware and system release a simulated device presents: model, idiom, screen, CPU
// arch and the version numbers code compares against.
#include "runtime/types.h"

#include <string>
#include <string_view>
#include <vector>

namespace sim {

enum class Idiom { Phone = 0, Pad = 1 };

struct DeviceProfile {
    std::string key;            // "iphone4s-ios6", "iphone5-ios7", "iphone5s-ios7", "ipad-ios7"
    std::string displayName;    // "iPhone 5s"
    std::string machine;        // hardware identifier, "iPhone6,1"
    std::string model;          // "iPhone", "iPad"
    std::string localizedModel; // "iPhone", "iPad"
    std::string systemName;     // "iPhone OS"
    std::string systemVersion;  // "6.1.3", "7.0.4", "7.1.2", "7.1"
    Idiom idiom = Idiom::Phone;
    objc::CGSize screenPoints; // 320x480, 320x568, 768x1024
    double scale = 2.0;
    objc::Arch arch = objc::Arch::armv7;
    double foundationVersion = 0;     // NSFoundationVersionNumber: 993.0, 1047.20, 1047.25
    double coreFoundationVersion = 0; // kCFCoreFoundationVersionNumber: 793.00, 847.20, 847.24

    // The whole part of the Foundation version above 993 means iOS 7 or later.
    bool isIOS7OrLater() const;
};

const DeviceProfile* findProfile(std::string_view key); // nullptr if unknown
const std::vector<DeviceProfile>& allProfiles();
const DeviceProfile& defaultProfile(); // iPhone 5 on iOS 7.0.4

} // namespace sim
