#pragma once
// The Settings application's classes:
//   PreferencesAppController  the application delegate: a window whose root is a navigation
//                             controller holding the main list;
//   PrefsListController       the main list (a PSListController): a row per preference
//                             bundle that a package registered with PreferenceLoader. Opening
//                             a row loads its bundle's code (once per process) and pushes the
//                             entry's controller, made anew each time, with the row as its
//                             specifier. A bundle that cannot be loaded, or lacks the class,
//                             leaves the list where it is, with a line in the syslog.
#include "runtime/runtime.h"

namespace settings {

inline constexpr const char* kSettingsBundleIdentifier = "com.apple.Preferences";
inline constexpr const char* kSettingsExecutable = "Preferences";

void installSettingsClasses(objc::Runtime& rt);

// UIApplicationMain with the application delegate above.
int runSettingsApplication(int argc, char** argv);

} // namespace settings
