/*
 * Sets up the theme library when it is loaded. The instance made by the initializer registers
 * itself as current, installs hooks for the messenger copy that the main domain's switches select,
 * and then reads the colour settings. The hooks hold references to settings_ and launchPassword_,
 * not copies, so settings read after the group is installed, including a reread in the change
 * callback, are what they use. The change callback is a static C function and reaches the instance
 * only through currentLibrary.
 */
#include "theme/brimolt_color.h"

#include "common/hook_group.h"
#include "common/host_copy.h"
#include "common/kill_host.h"
#include "common/library_instance.h"
#include "common/preferences_changed.h"
#include "common/suite.h"
#include "theme/theme_hooks.h"

namespace brimolt::theme {

namespace {

// A replacement taking no argument that runs its original and then lays its colours on.
using Colouring = void (*)(id, const ColorSettings&);
// Captures settings by reference, so the colours applied are those held at call time; the settings
// object must outlive the installed group.
auto colouringAfter(const ColorSettings& settings, Colouring colour) {
    return [&settings, colour](auto original, id self, SEL cmd) {
        original(self, cmd);
        colour(self, settings);
    };
}

} // namespace

BrimoltColor::BrimoltColor() {
    // Registered before the set-up, so the static change callback and BrimoltColorInstalledGroup
    // can reach this instance.
    setCurrentLibrary(this);
    initColorTweak();
}

void BrimoltColor::initColorTweak() {
    selectHostCopy(readHostCopySwitches(PreferenceDomain(kMainDomain).read()),
                   [this](int copy) { installThemeGroup(copy); });
    settings_ = readColorSettingsAtSetUp();
    registerPreferencesChanged(PreferenceDomain(kColorDomain), &BrimoltColor::PreferencesChangedCallback);
}

void BrimoltColor::PreferencesChangedCallback(CFNotificationCenterRef, void*, CFStringRef, const void*,
                                              CFDictionaryRef) {
    killHost();
    if (BrimoltColor* lib = currentLibrary<BrimoltColor>())
        lib->settings_ = readColorSettings();
}

void BrimoltColor::installThemeGroup(int copy) {
    const ColorSettings& settings = settings_;
    LaunchPassword& password = launchPassword_;
    // Copy 0's group is named "WHATSOLD" and copy 2's "WHATSOLD2".
    HookGroup& group = group_.emplace(copy == 0 ? "WHATSOLD" : "WHATSOLD" + std::to_string(copy));

    group.replace<void(BOOL)>("ChatViewController",
                              "viewWillAppear:", [&settings](auto original, id self, SEL cmd, BOOL animated) {
                                  original(self, cmd, animated);
                                  colorChatBackground(self, settings);
                              });
    group.replace<void()>("WhatsAppAppDelegate", "setupTabBarController",
                          colouringAfter(settings, colorTabBar));
    group.replace<void()>(
        "WhatsAppAppDelegate", "loadApplicationUI",
        [&password](auto original, id self, SEL cmd) { password.loadApplicationUI(self, cmd, original); });
    group.replace<void()>("WhatsAppAppDelegate", "setupRootViewController",
                          [&password](auto original, id self, SEL cmd) {
                              password.setupRootViewController(self, cmd, original);
                          });
    group.add("WhatsAppAppDelegate", "alertView:didDismissWithButtonIndex:",
              [&password](id self, SEL, id alert, NSInteger buttonIndex) {
                  password.alertViewDidDismiss(self, alert, buttonIndex);
              });
    group.replace<void()>("_WANoBlurNavigationBar", "layoutSubviews",
                          colouringAfter(settings, colorNoBlurBarBackground));
    group.replace<void()>("UINavigationBar", "layoutSubviews", colouringAfter(settings, colorNavigationBar));
    group.replace<void()>("MultilineHeaderView", "layoutSubviews",
                          colouringAfter(settings, colorHeaderLabels));
    group.replace<NSInteger()>("WATheme", "fontSize",
                               [&settings](auto original, id self, SEL cmd) -> NSInteger {
                                   // fontPrefs 3 gives 15 points. A value outside 0..8, such as 9
                                   // or -1, leaves the messenger's own size.
                                   if (std::optional<NSInteger> size = themeFontSize(settings.fontPrefs))
                                       return *size;
                                   return original(self, cmd);
                               });
    group.install();
}

const std::string& BrimoltColor::installedGroup() const {
    // Static, so the reference returned when no group exists stays valid.
    static const std::string none;
    return group_ ? group_->name() : none;
}

} // namespace brimolt::theme

BRIMOLT_LIBRARY_INITIALIZER {
    return new brimolt::theme::BrimoltColor;
}

extern "C" const char* BrimoltColorInstalledGroup() {
    auto* lib = brimolt::currentLibrary<brimolt::theme::BrimoltColor>();
    // The pointer borrows the group's name string; with no library instance it is an empty
    // literal.
    return lib ? lib->installedGroup().c_str() : "";
}
