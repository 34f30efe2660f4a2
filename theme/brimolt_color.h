#pragma once
// BrimoltColor: in the served copy of the messenger, the user's colours on the navigation
// bars, the tab bar, the chat headers and the chat background, the theme font's size, and the
// password asked before the interface loads. Everything is set up when the library is loaded.
#include "common/hook_group.h"
#include "common/suite.h"
#include "corefoundation/cf_notification_center.h"
#include "dyld/library_image.h"
#include "theme/color_settings.h"
#include "theme/launch_password.h"

#include <optional>
#include <string>

namespace brimolt::theme {

class BrimoltColor : public dyld::LibraryInstance {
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
    const std::string& installedGroup() const;

  private:
    void installThemeGroup(int copy);

    ColorSettings settings_;
    LaunchPassword launchPassword_{settings_};
    // The theme group installed in this process, with its slots.
    std::optional<HookGroup> group_;
};

} // namespace brimolt::theme

// The name of the theme group installed in the running process ("" when none). Exported so
// that code outside the module (the simulator, tests) can ask which group the library chose.
extern "C" BRIMOLT_EXPORT const char* BrimoltColorInstalledGroup();
