#pragma once
// A simulated device with SpringBoard, messenger copies and the wallpaper library installed
// the way the suite's package installs it, for the tests of the wallpaper library. The main
// preference file, the wallpaper folders and the library's filter are written by the tests.
#include "test_device.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimolt::wallpaper::testing {

inline constexpr const char* kCopy0 = "net.whatsapp.WhatsApp";
inline constexpr const char* kMainPreferences =
    "/var/mobile/Library/Preferences/com.dorvanel.BrimoltPrefs.plist";
inline constexpr const char* kMainDomainChanged = "com.dorvanel.BrimoltPrefs.preferences-changed";
inline constexpr const char* kPhoneFolder = "/Library/Wallpaper/iPhone/";
inline constexpr const char* kPadFolder = "/Library/Wallpaper/iPad/";
inline constexpr const char* kSuiteFolder = "/Library/Application Support/Brimolt/Wallpapers/";

// What a photo item holds: the file name of its image, "" for an item without image; nullopt
// stands for no item at all.
using Item = std::optional<std::string>;

using test_support::runIn;

class WallpaperDevice : public test_support::TestDevice {
  public:
    explicit WallpaperDevice(std::string_view profileKey = "iphone5-ios7")
        : TestDevice("wallpaper", profileKey) {}

    // Installs the library with a filter naming the six copies' bundle identifiers and the
    // further ones given.
    void installLibrary(const std::vector<std::string>& extraBundles = {});
    // The main domain's file, with boolean values; a key given as a string is written as one.
    void writeMainPreferences(const std::map<std::string, bool>& switches);
    void writeMainPreferencesRaw(std::string_view xml);

    void installMessenger(std::string_view bundleId, std::vector<std::string> omit = {});
    // A plain app with no executable (it runs, loads libraries and does nothing else).
    void installPlainApp(std::string_view bundleId, std::string_view executableName);

    // A PNG of the given size at a device path (folders made as needed).
    void writeImage(const std::string& devicePath, std::uint32_t width = 64, std::uint32_t height = 96);

    // Whether the wallpaper screen's class carries the library's methods in the process.
    bool hooksInstalled(sim::Process& p);

    // Opens the messenger's "Chat Wallpaper" screen through its settings, as a person would.
    void openWallpaperScreen(uikit::automation::Driver& screen);
    // Shows a new wallpaper screen whose view is `height` points tall, pushed onto the
    // navigation stack of the settings tab; answers the screen.
    objc::Ref<> showWallpaperScreenOfHeight(sim::Process& p, objc::CGFloat height);

    // The wallpaper screen's answers as the browser's data source, for indexes 0 to `upTo`.
    std::vector<Item> photos(sim::Process& p, objc::id screen, std::size_t upTo);
    std::vector<Item> thumbs(sim::Process& p, objc::id screen, std::size_t upTo);
    std::size_t photoCount(sim::Process& p, objc::id screen);
    // The screen on top of the settings tab's navigation stack.
    objc::Ref<> topScreen(sim::Process& p) { return test_support::topScreen(p); }

  private:
    std::vector<Item> items(sim::Process& p, objc::id screen, const char* selector, std::size_t upTo);
};

} // namespace brimolt::wallpaper::testing
