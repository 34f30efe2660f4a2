// Installed apps, launching, the syslog and the device's root folder.
#include "device_test_support.h"

#include <gmock/gmock.h>

#include <fstream>

namespace {

using sim::Process;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

class AppsTest : public sim::testing::DeviceTest {};

TEST_F(AppsTest, InstallingWritesABundleWithInfoPlistAndAHome) {
    sim::AppManifest m;
    m.bundleIdentifier = "net.whatsapp.WhatsApp";
    m.version = "2.11.8";
    m.executableName = "WhatsApp";
    m.urlSchemes = {"whatsapp"};
    m.documentContentTypes = {"public.mp3"};
    // installApp returns the bundle path.
    std::string bundle = device().installApp({}, m);

    // The bundle sits in a folder named by an uppercase hex UUID and takes its name from the
    // executable.
    EXPECT_THAT(bundle,
                MatchesRegex("/var/mobile/Applications/[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-"
                             "[0-9A-F]{12}/WhatsApp\\.app"));
    std::string info = device().readFile(bundle + "/Info.plist");
    for (const char* text : {"<key>CFBundleIdentifier</key>", "<string>net.whatsapp.WhatsApp</string>",
                             "<key>CFBundleVersion</key>", "<string>2.11.8</string>",
                             "<string>whatsapp</string>", "<string>public.mp3</string>"})
        EXPECT_THAT(info, HasSubstr(text));

    const sim::InstalledApp* app = device().findApp("net.whatsapp.WhatsApp");
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(app->version, "2.11.8");
    // The home folder is the UUID folder that holds the bundle, along with Documents and
    // Library/Preferences.
    EXPECT_EQ(app->homePath + "/WhatsApp.app", bundle);
    EXPECT_TRUE(device().exists(app->homePath + "/Documents"));
    EXPECT_TRUE(device().exists(app->homePath + "/Library/Preferences"));
    // Scheme lookup ignores case, since "whatsapp" was registered. An unknown scheme yields
    // nullopt.
    EXPECT_EQ(device().appForURLScheme("WhatsApp"), "net.whatsapp.WhatsApp");
    EXPECT_EQ(device().appForURLScheme("mailto"), std::nullopt);

    // Copies under other identifiers get folders of their own; the same identifier, the same.
    std::string copy = device().installApp({}, "net.whatsapp.WhatsApp1", "2.11.8", "WhatsApp");
    EXPECT_NE(copy, bundle);
    // Reinstalling the same identifier reuses the bundle path and takes the new version.
    EXPECT_EQ(device().installApp({}, "net.whatsapp.WhatsApp", "2.12.1", "WhatsApp"), bundle);
    EXPECT_EQ(device().findApp("net.whatsapp.WhatsApp")->version, "2.12.1");
}

TEST_F(AppsTest, LaunchingStartsOneProcessPerAppWithItsBundleAndHome) {
    device().installApp({}, "net.whatsapp.WhatsApp", "2.11.8", "WhatsApp");
    Process* p = device().launch("net.whatsapp.WhatsApp");
    ASSERT_NE(p, nullptr);
    const sim::InstalledApp* app = device().findApp("net.whatsapp.WhatsApp");
    EXPECT_EQ(p->name(), "WhatsApp");
    EXPECT_EQ(p->bundleIdentifier(), "net.whatsapp.WhatsApp");
    EXPECT_EQ(p->bundlePath(), app->bundlePath);
    EXPECT_EQ(p->homePath(), app->homePath);
    // Launching an app that is already running returns the existing process. An uninstalled
    // identifier yields nullptr.
    EXPECT_EQ(device().launch("net.whatsapp.WhatsApp"), p);
    EXPECT_EQ(device().findRunning("net.whatsapp.WhatsApp"), p);
    EXPECT_EQ(device().findPid(p->pid()), p);
    EXPECT_EQ(device().launch("com.example.notInstalled"), nullptr);

    EXPECT_EQ(device().springboard()->name(), "SpringBoard");
    EXPECT_EQ(device().springboard()->bundleIdentifier(), "com.apple.springboard");
    EXPECT_EQ(device().springboard()->homePath(), "/var/mobile");
}

TEST_F(AppsTest, ReinstallingEndsTheRunningAppAndKeepsItsData) {
    device().installApp({}, "net.whatsapp.WhatsApp", "2.11.8", "WhatsApp");
    Process* p = device().launch("net.whatsapp.WhatsApp");
    std::string documents = p->homePath() + "/Documents/lockedChatsBRT.plist";
    device().writeFile(documents, "data");
    device().installApp({}, "net.whatsapp.WhatsApp", "2.12.1", "WhatsApp");
    // Reinstalling ends the running process. The file survives because the same home folder is
    // reused.
    EXPECT_EQ(p->state(), sim::ProcessState::Ended);
    EXPECT_EQ(device().readFile(documents), "data");
}

TEST_F(AppsTest, BundlesUnpackedIntoApplicationsAreFoundByARescan) {
    sim::AppManifest m;
    m.bundleIdentifier = "com.dorvanel.BRTMusicApp";
    m.executableName = "BRTMusicApp";
    m.version = "1.0";
    // Bundles written straight into /Applications are registered only by rescanApplications. The
    // unparsable Broken.app is skipped, which the count of 1 confirms.
    device().writeFile("/Applications/BRTMusicApp.app/Info.plist", sim::AppRegistry::infoPlistFor(m));
    device().writeFile("/Applications/Broken.app/Info.plist", "not a property list");
    EXPECT_EQ(device().findApp("com.dorvanel.BRTMusicApp"), nullptr);
    device().rescanApplications();
    const sim::InstalledApp* app = device().findApp("com.dorvanel.BRTMusicApp");
    ASSERT_NE(app, nullptr);
    // A rescanned bundle is a system app with /var/mobile as its home.
    EXPECT_TRUE(app->systemApp);
    EXPECT_EQ(app->bundlePath, "/Applications/BRTMusicApp.app");
    EXPECT_EQ(app->homePath, "/var/mobile");
    EXPECT_EQ(app->executablePath, ""); // the bundle holds no executable
    EXPECT_EQ(device().installedApps().size(), 1u);
}

TEST_F(AppsTest, TheSyslogDatesLinesByTheVirtualClock) {
    Process* sb = device().springboard();
    device().log(sb, "hello");
    // 3661 s is 1 h 1 min 1 s, so 09:41:00 becomes 10:42:01.
    device().advance(3661);
    // A null process is logged as kernel[0].
    device().log(nullptr, "later");
    const auto& lines = device().syslog();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2],
              "Jan  1 09:41:00 SpringBoard[" + std::to_string(sb->pid()) + "]: hello");
    EXPECT_EQ(lines.back(), "Jan  1 10:42:01 kernel[0]: later");
}

TEST_F(AppsTest, TheStandardFoldersExistAtBoot) {
    for (const char* folder : {"/var/mobile/Library/Preferences", "/var/mobile/Documents", "/Applications",
                               "/var/mobile/Applications", "/Library/MobileSubstrate/DynamicLibraries",
                               "/Library/PreferenceBundles", "/Library/PreferenceLoader/Preferences",
                               "/Library/Wallpaper/iPhone", "/Library/Wallpaper/iPad"})
        EXPECT_TRUE(std::filesystem::is_directory(device().hostPath(folder))) << folder;
}

TEST(DeviceRootTest, AForeignFolderIsRefusedAndADeviceRootBootsAgainWithItsFiles) {
    sim::testing::TemporaryFolder tmp;
    std::filesystem::create_directories(tmp.path() / "foreign");
    std::ofstream(tmp.path() / "foreign" / "precious.txt") << "keep";
    // A folder holding foreign files is refused as a device root with invalid_argument.
    EXPECT_THROW(sim::Device(sim::defaultProfile(), tmp.path() / "foreign"), std::invalid_argument);

    {
        // The device is destroyed at the end of this block. A new device on the same root, under
        // another profile, reads back the file and the app.
        sim::Device d(sim::defaultProfile(), tmp.path() / "root");
        d.writeFile("/var/mobile/Library/Preferences/a.plist", "x");
        d.installApp({}, "net.whatsapp.WhatsApp", "2.11.8", "WhatsApp");
    }
    sim::Device again(*sim::findProfile("iphone4s-ios6"), tmp.path() / "root");
    EXPECT_EQ(again.readFile("/var/mobile/Library/Preferences/a.plist"), "x");
    EXPECT_NE(again.findApp("net.whatsapp.WhatsApp"), nullptr);
    // The armv7 runtime comes from the iphone4s-ios6 profile used to boot again.
    EXPECT_EQ(again.springboard()->runtime().arch(), objc::Arch::armv7);
}

TEST(DeviceProfileTest, ProfilesTellTheReleaseFamily) {
    struct Case {
        const char* key;
        bool ios7;
        sim::Idiom idiom;
    } cases[] = {{"iphone4s-ios6", false, sim::Idiom::Phone},
                 {"iphone5-ios7", true, sim::Idiom::Phone},
                 {"iphone5s-ios7", true, sim::Idiom::Phone},
                 {"ipad-ios7", true, sim::Idiom::Pad}};
    for (const auto& c : cases) {
        const sim::DeviceProfile* p = sim::findProfile(c.key);
        ASSERT_NE(p, nullptr) << c.key;
        EXPECT_EQ(p->isIOS7OrLater(), c.ios7) << c.key;
        EXPECT_EQ(p->idiom, c.idiom) << c.key;
    }
    // Unknown keys yield nullptr. The default profile is iphone5-ios7, and there are four profiles
    // in all.
    EXPECT_EQ(sim::findProfile("iphone3g"), nullptr);
    EXPECT_EQ(sim::defaultProfile().key, "iphone5-ios7");
    EXPECT_EQ(sim::allProfiles().size(), 4u);
}

} // namespace
