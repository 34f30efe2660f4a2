#pragma once
// The theme's settings of one process, read from the colour domain com.dorvanel.brimoltcolor:
// the five colours, the font size choice, the launch password's switch and stored value, and
// the two colour switches.
#include "common/preference_domain.h"
#include "common/suite.h"

#include <array>
#include <optional>

namespace brimolt::theme {

inline constexpr const char* kColorDomain = "com.dorvanel.brimoltcolor";

// The theme font's point sizes, chosen by fontPrefs 0 to 8.
inline constexpr std::array<NSInteger, 9> kFontSizeTable{11, 12, 13, 15, 16, 19, 21, 23, 25};

// fontPrefs written with the defaults when the colour file cannot be read at set-up.
inline constexpr NSInteger kDefaultFontPrefs = 4;

struct ColorSettings {
    // Colours (UIColor), nil when absent.
    Ref<> navigationBar;      // NavigationBar
    Ref<> navigationBarItems; // NavigationBar-Items: bar items, bar titles, header labels
    Ref<> tabBar;             // TabBar
    Ref<> tabBarItems;        // TabBar-Items (iOS 7 and later)
    Ref<> bgColor;            // BGColor: the chat screen's message list
    NSInteger fontPrefs = 0;
    Ref<> password; // Password: an NSString in its stored form, nil when absent
    bool enableColors = false;
    bool enableCHBGColors = false;
    bool passKey = false; // Pass-Key
};

// The settings one reading of the file holds; every key missing when it did not read.
ColorSettings colorSettingsFrom(const PreferenceReading& reading);

// The reading at set-up: a file that does not read as a dictionary is written anew, atomically,
// with the four defaults (enableColors, enableCHBGColors and Pass-Key off, fontPrefs 4), and
// those values are the settings whether or not the write succeeds. A damaged file's bytes are
// kept aside first (common/damaged_file.h); when they cannot be, nothing is written.
ColorSettings readColorSettingsAtSetUp();

// The reading after a change: nothing is written; an unreadable file reads as every key missing.
ColorSettings readColorSettings();

// The theme font's point size for a fontPrefs value; nullopt outside 0..8.
std::optional<NSInteger> themeFontSize(NSInteger fontPrefs);

} // namespace brimolt::theme
