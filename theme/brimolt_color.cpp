#include "theme/brimolt_color.h"

#include "common/hook_group.h"
#include "common/host_copy.h"
#include "common/kill_host.h"
#include "common/library_instance.h"
#include "common/preferences_changed.h"
#include "theme/theme_hooks.h"

namespace brimolt::theme {

using objc::BOOL;
using objc::id;
using objc::IMP;
using objc::NSInteger;
using objc::SEL;

namespace {

// A replacement taking no argument that runs the saved implementation and then lays its colours on.
using Colouring = void (*)(id, const ColorSettings&);
IMP colouringAfter(IMP* slot, const ColorSettings& settings, Colouring colour) {
    return objc::imp_make([slot, &settings, colour](id self, SEL cmd) {
        objc::imp_call<void>(*slot, self, cmd);
        colour(self, settings);
    });
}

} // namespace

BrimoltColor::BrimoltColor() {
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
    GroupSlots& s = slots_[static_cast<std::size_t>(copy)];
    const ColorSettings& settings = settings_;
    LaunchPassword& password = launchPassword_;
    HookGroup group(copy == 0 ? "WHATSOLD" : "WHATSOLD" + std::to_string(copy));

    IMP* chatSlot = &s.chatViewWillAppear;
    group.replace("ChatViewController",
                  "viewWillAppear:", objc::imp_make([chatSlot, &settings](id self, SEL cmd, BOOL animated) {
                      objc::imp_call<void>(*chatSlot, self, cmd, animated);
                      colorChatBackground(self, settings);
                  }),
                  chatSlot);
    group.replace("WhatsAppAppDelegate", "setupTabBarController",
                  colouringAfter(&s.setupTabBarController, settings, colorTabBar), &s.setupTabBarController);
    IMP* loadSlot = &s.loadApplicationUI;
    group.replace("WhatsAppAppDelegate", "loadApplicationUI",
                  objc::imp_make([loadSlot, &password](id self, SEL cmd) {
                      password.loadApplicationUI(self, cmd, *loadSlot);
                  }),
                  loadSlot);
    IMP* rootSlot = &s.setupRootViewController;
    group.replace("WhatsAppAppDelegate", "setupRootViewController",
                  objc::imp_make([rootSlot, &password](id self, SEL cmd) {
                      password.setupRootViewController(self, cmd, *rootSlot);
                  }),
                  rootSlot);
    group.add("WhatsAppAppDelegate", "alertView:didDismissWithButtonIndex:",
              objc::imp_make([&password](id self, SEL, id alert, NSInteger buttonIndex) {
                  password.alertViewDidDismiss(self, alert, buttonIndex);
              }),
              archTypes("v@:@i", "v@:@q"));
    group.replace("_WANoBlurNavigationBar", "layoutSubviews",
                  colouringAfter(&s.noBlurBarLayout, settings, colorNoBlurBarBackground), &s.noBlurBarLayout);
    group.replace("UINavigationBar", "layoutSubviews",
                  colouringAfter(&s.navigationBarLayout, settings, colorNavigationBar),
                  &s.navigationBarLayout);
    group.replace("MultilineHeaderView", "layoutSubviews",
                  colouringAfter(&s.headerLayout, settings, colorHeaderLabels), &s.headerLayout);
    IMP* fontSlot = &s.fontSize;
    group.replace("WATheme", "fontSize", objc::imp_make([fontSlot, &settings](id self, SEL cmd) -> NSInteger {
                      if (std::optional<NSInteger> size = themeFontSize(settings.fontPrefs))
                          return *size;
                      return objc::imp_call<NSInteger>(*fontSlot, self, cmd);
                  }),
                  fontSlot);
    group.install();
    installedGroup_ = group.name();
}

} // namespace brimolt::theme

extern "C" sim::LoadedLibrary* BrimoltLibraryLoad() {
    return new brimolt::theme::BrimoltColor;
}

extern "C" const char* BrimoltColorInstalledGroup() {
    auto* lib = brimolt::currentLibrary<brimolt::theme::BrimoltColor>();
    return lib ? lib->installedGroup().c_str() : "";
}
