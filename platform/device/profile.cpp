/*
 * Holds the fixed table of device profiles and looks entries up by key. The table is built once,
 * on first call, and lives for the rest of the program, so the pointers and references these
 * functions hand out stay valid.
 */
#include "device/profile.h"

#include <cmath>

namespace sim {

bool DeviceProfile::isIOS7OrLater() const {
    // Only the whole part counts: 1047.20 and 1047.25 floor to 1047, which is above 993, so the
    // answer is true; 993.00 floors to 993, which is not above, so it is false.
    return std::floor(foundationVersion) > 993.0;
}

const std::vector<DeviceProfile>& allProfiles() {
    using objc::Arch;
    static const std::vector<DeviceProfile> profiles{
        {"iphone4s-ios6",
         "iPhone 4S",
         "iPhone4,1",
         "iPhone",
         "iPhone",
         "iPhone OS",
         "6.1.3",
         Idiom::Phone,
         {320, 480},
         2.0,
         Arch::armv7,
         993.00,
         793.00},
        {"iphone5-ios7",
         "iPhone 5",
         "iPhone5,2",
         "iPhone",
         "iPhone",
         "iPhone OS",
         "7.0.4",
         Idiom::Phone,
         {320, 568},
         2.0,
         Arch::armv7s,
         1047.20,
         847.20},
        {"iphone5s-ios7",
         "iPhone 5s",
         "iPhone6,1",
         "iPhone",
         "iPhone",
         "iPhone OS",
         "7.1.2",
         Idiom::Phone,
         {320, 568},
         2.0,
         Arch::arm64,
         1047.25,
         847.24},
        {"ipad-ios7",
         "iPad Air",
         "iPad4,1",
         "iPad",
         "iPad",
         "iPhone OS",
         "7.1",
         Idiom::Pad,
         {768, 1024},
         2.0,
         Arch::arm64,
         1047.25,
         847.24},
    };
    return profiles;
}

const DeviceProfile* findProfile(std::string_view key) {
    for (const auto& p : allProfiles())
        if (p.key == key)
            return &p;
    return nullptr;
}

const DeviceProfile& defaultProfile() {
    // Dereferenced without a check, so this key must stay in the table above.
    return *findProfile("iphone5-ios7");
}

} // namespace sim
