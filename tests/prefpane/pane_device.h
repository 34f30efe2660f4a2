#pragma once
// A simulated device with the Settings application and the preference bundle installed as the
// suite's package lays them out (the bundle under /Library/PreferenceBundles/, its
// PreferenceLoader entry), for the tests of the panes. SpringBoard watches Darwin
// notifications for the tests, so a post is seen where another process receives it.
#include "test_device.h"

#include "plist/value.hpp"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace prefpane_test {

inline constexpr const char* kMainDomain = "com.dorvanel.BrimoltPrefs";
inline constexpr const char* kColorDomain = "com.dorvanel.brimoltcolor";
inline constexpr const char* kHushmarkDomain = "com.dorvanel.hushmark";
inline constexpr const char* kSettingsPanelDomain = "com.dorvanel.brtnewsettings";
inline constexpr const char* kSettingsApp = "com.apple.Preferences";
inline constexpr const char* kBundlePath = "/Library/PreferenceBundles/BrimoltPrefs.bundle";

std::string preferencePath(std::string_view domain);
std::string changedNotification(std::string_view domain);

class PaneDevice : public brimolt::test_support::TestDevice {
  public:
    explicit PaneDevice(std::string_view profileKey = "iphone5-ios7");

    // An app that opens http and https addresses and logs "WebBrowser opens <address>".
    void installBrowser();
    // hushmark and its filter list, loaded by a SpringBoard started anew.
    void installHushmark();

    sim::Process& launchSettings();
    uikit::automation::Driver settings();
    // Launches Settings and opens the suite's row: the first pane is on screen.
    uikit::automation::Driver openFirstPane();
    // The first pane, then its link to the second.
    uikit::automation::Driver openSecondPane();
    // Runs code as the Settings process (launched if needed); fails the test when it crashes.
    void runInSettings(const std::function<void()>& work);

    // A domain's file as read back; nullopt when missing or unreadable.
    std::optional<plist::Value> preferences(std::string_view domain) const;
    // The value under a key of a domain's file; nullptr when there is none.
    std::optional<plist::Value> preference(std::string_view domain, std::string_view key) const;

    // Counts, from now on, the deliveries of a Darwin notification to SpringBoard.
    void watch(const std::string& name);
    int deliveries(const std::string& name) const;

  private:
    std::shared_ptr<std::map<std::string, int>> delivered_;
};

} // namespace prefpane_test
