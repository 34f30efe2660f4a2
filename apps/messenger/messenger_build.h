#pragma once
// What kind of messenger an installed copy is: its version (from CFBundleVersion) and the
// members a test build leaves out (StandInOmit). Both come from the copy's Info.plist.
#include "omissions.h"

#include "plist/value.hpp"

#include <string>

namespace messenger {

inline constexpr const char* kOldVersion = "2.11.8";

struct MessengerBuild {
    std::string version;
    Omissions omit;
    // Version "2.11.8": the old settings screen and the old receipt methods.
    bool isOldVersion() const { return version == kOldVersion; }
};

MessengerBuild messengerBuildFrom(const plist::Dictionary& info);

} // namespace messenger
