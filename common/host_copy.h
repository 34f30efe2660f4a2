#pragma once
// The six installations of the messenger the suite serves, and which of them is running.
#include "common/preference_domain.h"

#include <array>
#include <functional>

namespace brimolt {

struct HostCopy {
    int number;                   // 0 to 5
    const char* switchKey;        // key of the main domain
    const char* bundleIdentifier; // the copy's bundle identifier
};

inline constexpr std::array<HostCopy, 6> kHostCopies{{
    {0, "WHATSAPP", "net.whatsapp.WhatsApp"},
    {1, "WHATSAPP1", "net.whatsapp.WhatsApp1"},
    {2, "WHATSAPP2", "net.whatsapp.WhatsApp2"},
    {3, "WHATSAPP3", "net.whatsapp.WhatsApp3"},
    {4, "WHATSAPP4", "net.whatsapp.WhatsApp4"},
    {5, "WHATSAPP5", "net.whatsapp.WhatsApp5"},
}};

// The suite's main domain, holding the host-copy switches.
inline constexpr const char* kMainDomain = "com.dorvanel.BrimoltPrefs";

using HostCopySwitches = std::array<bool, 6>;

// All six switches from one reading of the main domain, WHATSAPP first.
HostCopySwitches readHostCopySwitches(const PreferenceReading& mainDomain);

// Visits copies 0 to 5 in order; for each copy whose switch is on and whose bundle identifier
// equals the running application's exactly, calls `serve` with the copy's number. A process
// has one identifier, so at most one copy is served. Answers the served copy, or -1.
int selectHostCopy(const HostCopySwitches& switches, const std::function<void(int copy)>& serve);

} // namespace brimolt
