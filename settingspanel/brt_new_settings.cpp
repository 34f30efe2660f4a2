#include "settingspanel/brt_new_settings.h"

#include "common/damaged_file.h"
#include "common/hook_group.h"
#include "common/host_version.h"
#include "common/kill_host.h"
#include "common/library_instance.h"
#include "common/preference_domain.h"
#include "common/preferences_changed.h"
#include "common/suite.h"
#include "components/ripple_button.h"

namespace brimolt::settingspanel {

BRTNewSettings::BRTNewSettings() {
    setCurrentLibrary(this);
    // The panel's buttons are of the class the library brings.
    components::defineRippleButton();
    initNewSettingsTweak();
}

void BRTNewSettings::initNewSettingsTweak() {
    Ref<> center = send<Ref<>>(objc_getClass("NSNotificationCenter"), OBJC_SEL("defaultCenter"));
    Ref<> queue = send<Ref<>>(objc_getClass("NSOperationQueue"), OBJC_SEL("mainQueue"));
    Ref<> block = block_make([this](id) { installNewSettingsHooks(); });
    // The centre keeps the registration for the process's life; it is never removed.
    launchObserver_ =
        send<Ref<>>(center, OBJC_SEL("addObserverForName:object:queue:usingBlock:"),
                    ns::str("UIApplicationDidFinishLaunchingNotification"), nullptr, queue, block);
}

void BRTNewSettings::installNewSettingsHooks() {
    installGroup(isOldHostVersion() ? whatsOld_ : whatsNew_);
    loadSwitch();
    registerPreferencesChanged(PreferenceDomain(kNewSettingsDomain),
                               &BRTNewSettings::PreferencesChangedCallback);
}

void BRTNewSettings::installGroup(const Group& group) {
    HookGroup& hooks = hooks_.emplace(group.name);
    hooks.replace<void(BOOL)>(group.settingsScreen, "viewDidAppear:",
                              [this, old = group.old](auto original, id self, SEL cmd, BOOL animated) {
                                  original(self, cmd, animated);
                                  settingsScreenDidAppear(self, old);
                              });
    // The profile screen tells its delegate when it is done; the settings screen gets an empty
    // answer where it has none of its own.
    hooks.add(group.settingsScreen, "profileViewControllerDidFinish:", [](id, SEL, id) {});
    hooks.replace<void(BOOL, BOOL)>(kListsScreen, "setEditing:animated:",
                                    [this](auto original, id self, SEL cmd, BOOL editing, BOOL animated) {
                                        listsScreenSetEditing(self, editing);
                                        original(self, cmd, editing, animated);
                                    });
    hooks.add(kListsScreen, "deleteAllPressed", [this](id self, SEL) { deleteAllPressed(self); });
    hooks.install();
}

void BRTNewSettings::loadSwitch() {
    PreferenceDomain domain(kNewSettingsDomain);
    PreferenceReading reading = domain.read();
    if (reading.readable()) {
        newSettings = reading.boolean(kSwitchKey);
        return;
    }
    // No readable file: it is written anew with the switch off, which holds for this run
    // whether or not the write succeeds. A damaged file's bytes are kept aside first, and left
    // where they are when they cannot be.
    if (keepDamagedFileAside(ns::str(domain.path()), "defaults written"))
        domain.write(ns::dict({{kSwitchKey, ns::num(false)}}));
    newSettings = false;
}

void BRTNewSettings::PreferencesChangedCallback(CFNotificationCenterRef, void*, CFStringRef, const void*,
                                                CFDictionaryRef) {
    killHost();
    if (BRTNewSettings* lib = currentLibrary<BRTNewSettings>())
        lib->newSettings = PreferenceDomain(kNewSettingsDomain).read().boolean(kSwitchKey);
}

} // namespace brimolt::settingspanel

BRIMOLT_LIBRARY_INITIALIZER {
    return new brimolt::settingspanel::BRTNewSettings;
}
