#pragma once
// BrimoltColor: in the served copy of the messenger, the user's colours on the navigation
// bars, the tab bar, the chat headers and the chat background, the theme font's size, and the
// password asked before the interface loads. Everything is set up when the library is loaded.
#include "corefoundation/cf_notification_center.h"
#include "device/library.h"
#include "runtime/runtime.h"
#include "theme/color_settings.h"
#include "theme/launch_password.h"

#include <array>
#include <string>

namespace brimolt::theme {

class BrimoltColor : public sim::LoadedLibrary {
  public:
    BrimoltColor();

    // The library's initializer: installs the served copy's theme group, reads the colour
    // settings (writing the defaults when the file cannot be read) and observes the colour
    // domain's change notification, in every process.
    void initColorTweak();
    // Ends the messenger, then reads the colour settings again without writing anything.
    static void PreferencesChangedCallback(CFNotificationCenterRef center, void* observer, CFStringRef name,
                                           const void* object, CFDictionaryRef userInfo);

    const ColorSettings& settings() const { return settings_; }
    // Name of the group installed in this process ("" when no copy is served).
    const std::string& installedGroup() const { return installedGroup_; }

  private:
    // The saved implementations one group replaced.
    struct GroupSlots {
        objc::IMP chatViewWillAppear = nullptr;
        objc::IMP setupTabBarController = nullptr;
        objc::IMP loadApplicationUI = nullptr;
        objc::IMP setupRootViewController = nullptr;
        objc::IMP noBlurBarLayout = nullptr;
        objc::IMP navigationBarLayout = nullptr;
        objc::IMP headerLayout = nullptr;
        objc::IMP fontSize = nullptr;
    };

    void installThemeGroup(int copy);

    ColorSettings settings_;
    LaunchPassword launchPassword_{settings_};
    std::array<GroupSlots, 6> slots_{};
    std::string installedGroup_;
};

} // namespace brimolt::theme

// The name of the theme group installed in the running process ("" when none). Exported so
// that code outside the module (the simulator, tests) can ask which group the library chose.
extern "C" BRIMOLT_EXPORT const char* BrimoltColorInstalledGroup();
