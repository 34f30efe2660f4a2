// The library's set-up when the messenger has finished launching: the hook group chosen by the
// messenger's version, the switch read from its preference file (written anew when unreadable),
// and the change notification, which ends the messenger and is read again where a process
// survives it.
#include "settings_device.h"

#include "plist/reader.hpp"
#include "plist/value.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>

namespace brimolt::settingspanel::testing {
namespace {

using uikit::automation::ViewQuery;

bool hasMethod(sim::Process& p, const char* className, const char* selector) {
    bool found = false;
    runIn(p, [&] {
        objc::Class cls = objc::objc_getClass(className);
        found = cls && objc::class_getInstanceMethod(cls, objc::sel_registerName(selector));
    });
    return found;
}

// The type string of a method of the class, "" when it has none.
std::string typesOf(sim::Process& p, const char* className, const char* selector) {
    std::string types;
    runIn(p, [&] {
        objc::Class cls = objc::objc_getClass(className);
        objc::Method m = cls ? objc::class_getInstanceMethod(cls, objc::sel_registerName(selector)) : nullptr;
        types = m ? objc::method_getTypeEncoding(m) : "";
    });
    return types;
}

// ---- version choice -------------------------------------------------------------------------

struct VersionCase {
    const char* profile;
    std::optional<std::string> version;
    const char* chosenScreen; // the settings screen class that gets the group's entries
    const char* otherScreen;
};

class VersionChoice : public ::testing::TestWithParam<VersionCase> {};

// The probe gives each build the other version's settings screen as well, so the choice shows.
TEST_P(VersionChoice, TheGroupOfTheMessengersVersionIsInstalled) {
    const VersionCase& c = GetParam();
    SettingsDevice d(c.profile);
    d.installLibrary();
    d.installProbe();
    d.installMessenger(kCopy0, c.version);
    sim::Process& p = d.launch(kCopy0);

    EXPECT_TRUE(hasMethod(p, c.chosenScreen, "profileViewControllerDidFinish:"));
    EXPECT_FALSE(hasMethod(p, c.otherScreen, "profileViewControllerDidFinish:"));
    EXPECT_TRUE(hasMethod(p, "WAListsViewController", "deleteAllPressed"));
    // The added methods carry the same types on 32-bit and 64-bit processors.
    EXPECT_EQ(typesOf(p, c.chosenScreen, "profileViewControllerDidFinish:"), "v@:@");
    EXPECT_EQ(typesOf(p, "WAListsViewController", "deleteAllPressed"), "v@:");
    EXPECT_EQ(d.device().darwin().observerCount(p, kSettingsChanged), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, VersionChoice,
    ::testing::Values(
        VersionCase{"iphone5-ios7", "2.11.8", "SettingsViewController", "WASettingsViewController"},
        VersionCase{"iphone5s-ios7", "2.11.8", "SettingsViewController", "WASettingsViewController"},
        VersionCase{"iphone5-ios7", "2.11.14", "WASettingsViewController", "SettingsViewController"},
        VersionCase{"iphone5s-ios7", "2.11.14", "WASettingsViewController", "SettingsViewController"},
        VersionCase{"iphone5-ios7", "2.11.80", "WASettingsViewController", "SettingsViewController"},
        VersionCase{"iphone5-ios7", "2.11.8.1", "WASettingsViewController", "SettingsViewController"},
        VersionCase{"iphone5-ios7", std::nullopt, "WASettingsViewController", "SettingsViewController"}),
    [](const ::testing::TestParamInfo<VersionCase>& info) {
        std::string name = std::string(info.param.profile) + "_" + info.param.version.value_or("none");
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(SettingsSetup, AnAddedMethodNeverReplacesTheHostsOwn) {
    SettingsDevice d;
    d.installLibrary();
    d.installHostProfileAnswer();
    d.installMessenger(kCopy0);
    sim::Process& p = d.launch(kCopy0);

    runIn(p, [&] {
        objc::Ref<> screen = objc::send<objc::Ref<>>(
            objc::send<objc::Ref<>>(objc::objc_getClass("WASettingsViewController"), OBJC_SEL("alloc")),
            OBJC_SEL("init"));
        objc::send<void>(screen, OBJC_SEL("profileViewControllerDidFinish:"), static_cast<objc::id>(nullptr));
    });
    EXPECT_EQ(d.logLines("the host's own profileViewControllerDidFinish:"), 1u);
}

// A messenger without one of the two screens keeps the other's entries.
TEST(SettingsSetup, AMissingScreenLeavesTheOtherEntriesInstalled) {
    {
        SettingsDevice d;
        d.installLibrary();
        d.writeSwitch(true);
        d.installMessenger(kCopy0, kLaterVersion, {"WAListsViewController"});
        auto screen = d.openSettings(kCopy0);
        EXPECT_TRUE(panelShown(screen));
    }
    {
        SettingsDevice d;
        d.installLibrary();
        d.writeSwitch(true);
        d.installMessenger(kCopy0, kLaterVersion, {"WASettingsViewController"});
        auto screen = d.openLists(kCopy0);
        screen.tapBarButton("Edit");
        EXPECT_TRUE(screen.exists(ViewQuery::withText("DeleteAll")));
    }
}

// ---- the preference file --------------------------------------------------------------------

struct FileCase {
    const char* name;
    std::optional<std::string> contents; // nullopt: no file
    bool switchOn;
    bool rewritten; // written anew holding enSettings = NO alone
};

class PreferenceFile : public ::testing::TestWithParam<FileCase> {};

const std::string kPlistHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";

TEST_P(PreferenceFile, TheSwitchIsReadOrTheFileWrittenAnewWithItOff) {
    const FileCase& c = GetParam();
    SettingsDevice d;
    d.installLibrary();
    d.installMessenger(kCopy0);
    if (c.contents)
        d.writeSettingsFile(*c.contents);

    auto screen = d.openSettings(kCopy0);
    EXPECT_EQ(panelShown(screen), c.switchOn);

    std::string after = d.settingsFile();
    if (!c.rewritten) {
        EXPECT_EQ(after, *c.contents);
        return;
    }
    auto parsed = plist::parse(std::as_bytes(std::span(after.data(), after.size())));
    ASSERT_TRUE(parsed.value && parsed.value->dictionary()) << after;
    const plist::Dictionary& written = *parsed.value->dictionary();
    EXPECT_EQ(written.size(), 1u);
    const plist::Value* value = written.find("enSettings");
    ASSERT_TRUE(value && value->boolean()) << after;
    EXPECT_FALSE(*value->boolean());
}

INSTANTIATE_TEST_SUITE_P(
    Files, PreferenceFile,
    ::testing::Values(
        FileCase{"Missing", std::nullopt, false, true},
        FileCase{"NotAPropertyList", "enSettings = YES", false, true},
        FileCase{"AnArray", kPlistHead + "<array><true/></array></plist>", false, true},
        FileCase{"On", kPlistHead + "<dict><key>enSettings</key><true/></dict></plist>", true, false},
        FileCase{"OnAsNumber", kPlistHead + "<dict><key>enSettings</key><integer>1</integer></dict></plist>",
                 true, false},
        FileCase{"Off", kPlistHead + "<dict><key>enSettings</key><false/></dict></plist>", false, false},
        FileCase{"WithoutTheKey", kPlistHead + "<dict><key>other</key><true/></dict></plist>", false, false},
        FileCase{"OfAnotherKind",
                 kPlistHead + "<dict><key>enSettings</key><string>YES</string></dict></plist>", false,
                 false}),
    [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

// A file that was missing stays written with the switch off at the next start too.
TEST(PreferenceFileWritten, KeepsTheSwitchOffAtTheNextStart) {
    SettingsDevice d;
    d.installLibrary();
    d.installMessenger(kCopy0);
    d.launch(kCopy0);
    ASSERT_TRUE(d.settingsFileExists());
    std::string written = d.settingsFile();
    d.postChange();

    auto screen = d.openSettings(kCopy0);
    EXPECT_FALSE(panelShown(screen));
    EXPECT_EQ(d.settingsFile(), written);
}

// ---- the change notification ----------------------------------------------------------------

TEST(SettingsChangeNotification, EndsTheMessengerButNotForAnotherDomain) {
    SettingsDevice d;
    d.installLibrary();
    d.writeSwitch(false);
    d.installMessenger(kCopy0);
    d.installMessenger("net.whatsapp.WhatsApp5", kOldVersion);
    sim::Process& copy0 = d.launch(kCopy0);
    sim::Process& copy5 = d.launch("net.whatsapp.WhatsApp5");
    // The package's filter loads the library into every copy.
    EXPECT_EQ(d.device().darwin().observerCount(copy5, kSettingsChanged), 1u);

    for (const char* other :
         {"com.dorvanel.hushmark.preferences-changed", "com.dorvanel.BrimoltPrefs.preferences-changed",
          "com.dorvanel.brtnewsettings"}) {
        d.postChange(other);
        EXPECT_TRUE(copy0.isRunning()) << other;
    }
    d.writeSwitch(true);
    d.postChange();
    EXPECT_EQ(copy0.state(), sim::ProcessState::Ended);
    EXPECT_EQ(copy5.state(), sim::ProcessState::Ended);
    ASSERT_NE(d.device().springboard(), nullptr);
    EXPECT_TRUE(d.device().springboard()->isRunning());

    // The next start reads the new value.
    auto screen = d.openSettings(kCopy0);
    EXPECT_TRUE(panelShown(screen));
}

// A process not named "WhatsApp" survives the change and takes the new value at once; the
// reading after a change never writes the file.
TEST(SettingsChangeNotification, AProcessThatSurvivesReadsTheSwitchAgain) {
    constexpr const char* kBeta = "com.dorvanel.tests.MessengerBeta";
    SettingsDevice d;
    d.installLibraryFor({kBeta});
    d.writeSwitch(false);
    d.installMessenger(kBeta, kLaterVersion, {}, "WhatsAppBeta");
    auto screen = d.openSettings(kBeta);
    ASSERT_FALSE(panelShown(screen));
    screen.tapBarButton("Chats");

    d.writeSwitch(true);
    d.postChange();
    ASSERT_TRUE(screen.running());
    screen.tapBarButton("Settings");
    EXPECT_TRUE(panelShown(screen));

    std::filesystem::remove(d.device().hostPath(kSettingsFile));
    d.postChange();
    ASSERT_TRUE(screen.running());
    EXPECT_FALSE(d.settingsFileExists());
    auto before = screen.findAll(ViewQuery::withText("System Status").inClass("RippleButton")).size();
    screen.tapBarButton("Chats");
    screen.tapBarButton("Settings");
    EXPECT_EQ(screen.findAll(ViewQuery::withText("System Status").inClass("RippleButton")).size(), before);
}

} // namespace
} // namespace brimolt::settingspanel::testing
