#pragma once
// A simulated device with SpringBoard, copies of the messenger and BrimoltColor installed the
// way the suite's package lays it out (the module and its filter list under
// /Library/MobileSubstrate/DynamicLibraries/), for the tests of the theme library. The main
// preference file and the colour file are written by the tests.
#include "test_device.h"

#include "plist/value.hpp"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace brimolt::theme::testing {

inline constexpr const char* kCopy0 = "net.whatsapp.WhatsApp";
inline constexpr const char* kColorFile = "/var/mobile/Library/Preferences/com.dorvanel.brimoltcolor.plist";
inline constexpr const char* kMainFile = "/var/mobile/Library/Preferences/com.dorvanel.BrimoltPrefs.plist";
inline constexpr const char* kColorChanged = "com.dorvanel.brimoltcolor.preferences-changed";
// The messenger's own theme font size.
inline constexpr objc::NSInteger kMessengerFontSize = 17;

// The colour file's keys and values, as the Settings pane writes them.
using ColorFile = std::map<std::string, plist::Value>;

using test_support::runIn;

class ThemeDevice : public test_support::TestDevice {
  public:
    explicit ThemeDevice(std::string_view profileKey = "iphone5-ios7") : TestDevice("theme", profileKey) {}

    // BrimoltColor with the package's filter list, or with one naming the six copies and the
    // further bundles given.
    void installLibrary(const std::vector<std::string>& extraBundles = {});
    // The probe that logs the calls reaching the messenger's own loadApplicationUI and
    // setupRootViewController (it loads before BrimoltColor, so it lies beneath it).
    void installLaunchProbe();

    // The main domain with exactly these host-copy switches on.
    void serveCopies(const std::vector<std::string>& switchesOn);
    void writeColorFile(const ColorFile& values);
    // The colour file as a dictionary; fails the test when it does not read as one.
    plist::Dictionary colorFile() const;

    // A copy of the messenger; an executable name other than "WhatsApp" makes a copy that
    // "killall WhatsApp" does not end.
    void installMessenger(std::string_view bundleId, std::vector<std::string> omit = {},
                          std::string_view executableName = "WhatsApp");
    // Launches an installed app and lets it settle; it may end while doing so.
    sim::Process& launch(std::string_view bundleId) { return start(bundleId); }
    uikit::automation::Driver driver(sim::Process& p) { return uikit::automation::Driver(p); }

    // Posts the colour domain's change notification, as the Settings app does, and lets every
    // process handle it.
    void postColorChange();

    // What the theme answers in a process.
    std::string installedGroup(sim::Process& p);
    objc::NSInteger fontSize(sim::Process& p);

    // Syslog lines of the process containing `text`.
    std::size_t logLines(sim::Process& p, std::string_view text) const;
};

// A colour file value as the colour picker writes it.
inline plist::Value hex(const char* text) {
    return plist::Value(std::string(text));
}

} // namespace brimolt::theme::testing
