#pragma once
// The rows that installed packages add to the Settings application's main list: each
// /Library/PreferenceLoader/Preferences/NAME.plist whose `entry` dictionary names a
// preference bundle (`bundle`, found as /Library/PreferenceBundles/<bundle>.bundle), the
// controller class to open (`detail`, else the bundle's NSPrincipalClass), the row's
// `label` and its `icon` (an image file of the bundle).
#include "runtime/runtime.h"

#include <string>
#include <vector>

namespace settings {

inline constexpr const char* kLoaderFolder = "/Library/PreferenceLoader/Preferences";
inline constexpr const char* kBundleFolder = "/Library/PreferenceBundles";

struct LoaderEntry {
    std::string label;
    std::string bundlePath; // device path of the .bundle folder
    std::string detail;     // controller class name; "" for the bundle's principal class
    std::string icon;       // file name in the bundle; "" for none
};

// The entries of the loader folder in the order of their labels (ties by file name). A file
// that is no property list, lacks `entry`, a label or a bundle, or names a bundle that is no
// plain folder name, is left out and reported in the syslog.
std::vector<LoaderEntry> readLoaderEntries();

} // namespace settings
