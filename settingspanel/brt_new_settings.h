#pragma once
// BRTNewSettings: once the messenger has finished launching, installs the hook group of the
// running messenger version. While the switch `enSettings` is on, the settings screen gets a
// panel of shortcut buttons over its content each time it appears, and the broadcast lists
// screen shows a "DeleteAll" item while it is editing.
#include "common/hook_group.h"
#include "common/suite.h"
#include "corefoundation/cf_notification_center.h"

#include <optional>
#include <vector>

namespace brimolt::settingspanel {

inline constexpr const char* kNewSettingsDomain = "com.dorvanel.brtnewsettings";
inline constexpr const char* kSwitchKey = "enSettings";
inline constexpr const char* kListsScreen = "WAListsViewController";

class BRTNewSettings : public dyld::LibraryInstance {
  public:
    BRTNewSettings();

    // The library's initializer: asks to be told when the application has finished launching.
    void initNewSettingsTweak();
    // Runs once, on the main thread, when the application has finished launching.
    void installNewSettingsHooks();
    static void PreferencesChangedCallback(CFNotificationCenterRef center, void* observer, CFStringRef name,
                                           const void* object, CFDictionaryRef userInfo);

    // enSettings as last read; off until the set-up has run.
    bool newSettings = false;

    // The lists screen's items: the latest "DeleteAll" item, and the right item the screen had
    // when editing last began with the switch on.
    Ref<> deleteAllButton;
    Ref<> savedBarButtonItem;

    // The panel built at the latest appearance of the settings screen, and its buttons.
    Ref<> settingsPanelView;
    Ref<> connectionStatusButton;
    std::vector<Ref<>> panelButtons; // in creation order, "About" first

  private:
    // One hook group: its name, the settings screen's class and whether it is 2.11.8's.
    struct Group {
        const char* name;
        const char* settingsScreen;
        bool old;
    };

    void installGroup(const Group& group);
    void loadSwitch();

    // Entry 1: the settings screen came into view (after its original has run).
    void settingsScreenDidAppear(id screen, bool old);
    void buildPanel(id screen, bool old);
    // `statusLabel`: the later versions' label, read once; 2.11.8 asks the screen at each use.
    Ref<> makeConnectionStatusButton(id screen, id statusLabel, bool old);

    // Entries 3 and 4: the lists screen (setEditing:animated: before its original runs).
    void listsScreenSetEditing(id screen, BOOL editing);
    void deleteAllPressed(id screen);

    static constexpr Group whatsOld_{"WHATSOLD", "SettingsViewController", true};
    static constexpr Group whatsNew_{"WHATSNEW", "WASettingsViewController", false};
    // The group installed in this process, with its slots.
    std::optional<HookGroup> hooks_;
    Ref<> launchObserver_;
};

} // namespace brimolt::settingspanel
