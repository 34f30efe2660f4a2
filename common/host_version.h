#pragma once

namespace brimolt {

// True exactly when the running application's CFBundleVersion is the string "2.11.8"
// (whole string, case-sensitive); false for any other value or none. Reads nothing else,
// caches nothing.
bool isOldHostVersion();

inline constexpr const char* kOldHostVersion = "2.11.8";

} // namespace brimolt
