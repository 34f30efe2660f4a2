// Launching copies of the messenger: the classes and members of each version, the screens a
// person reaches, and builds that leave members out.
#include "apps_device.h"

#include "foundation/ns.h"
#include "runtime/runtime_internals.h"

#include <gtest/gtest.h>

#include <set>

namespace apps_test {
namespace {

using namespace objc;

// Looks the class up by name in the process's runtime inside p.run. The result is true when
// objc_getClass finds it.
bool hasClass(sim::Process& p, const char* name) {
    bool found = false;
    p.run([&] { found = objc_getClass(name) != nullptr; });
    return found;
}

// Whether the class has the method itself (not only inherited), or the instance variable.
bool ownsMember(sim::Process& p, const char* cls, const char* member) {
    bool owns = false;
    p.run([&] {
        Class c = objc_getClass(cls);
        // A leading underscore selects an instance-variable lookup, so "_chatBarManager" is
        // checked as an ivar and any other member name as a selector.
        if (member[0] == '_') {
            owns = class_getInstanceVariable(c, member) != nullptr;
        } else {
            Method m = class_getInstanceMethod(c, sel_registerName(member));
            // class_getInstanceMethod also finds inherited methods. Comparing the method's owner
            // with c keeps only methods the class defines itself, which the
            // PrivacyInheritsViewWillAppear case relies on.
            owns = m && m->owner == c;
        }
    });
    return owns;
}

// Unlike ownsMember, this counts inherited methods too, because class_respondsToSelector searches
// the whole class chain.
bool answers(sim::Process& p, const char* cls, const char* sel) {
    bool found = false;
    p.run([&] { found = class_respondsToSelector(objc_getClass(cls), sel_registerName(sel)); });
    return found;
}

// One version's expectations: the settings class it must have, the one it must lack, and the
// XMPPConnection selectors that must and must not answer.
struct VersionCase {
    const char* version;
    const char* settingsClass;
    const char* otherSettingsClass;
    std::vector<const char*> receiptMethods;
    std::vector<const char*> absentReceiptMethods;
};
// Prints only the version, so gtest failure messages name the case briefly.
void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << c.version;
}

class MessengerVersions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(MessengerVersions, LaunchesWithTheClassesAndMembersOfItsVersion) {
    const VersionCase& c = GetParam();
    AppsDevice d;
    d.install(kCopy0, c.version);
    sim::Process& p = d.launch(kCopy0);

    // The process takes its name from the executable, "WhatsApp", whatever bundle id the copy was
    // installed under.
    EXPECT_EQ(p.name(), "WhatsApp");
    EXPECT_TRUE(hasClass(p, c.settingsClass));
    EXPECT_FALSE(hasClass(p, c.otherSettingsClass));
    for (const char* sel : c.receiptMethods)
        EXPECT_TRUE(answers(p, "XMPPConnection", sel)) << sel;
    for (const char* sel : c.absentReceiptMethods)
        EXPECT_FALSE(answers(p, "XMPPConnection", sel)) << sel;
    // These classes must be present in both versions, whichever settings class each one uses.
    for (const char* cls :
         {"WhatsAppAppDelegate", "ChatListViewController", "ChatViewController", "_WAChatSessionCellModern",
          "_WAChatSessionCellEditOptionsView", "WAPrivacySettingsViewController",
          "WallpaperSourceViewController", "WAWallpaperPreviewController", "WAListsViewController", "WATheme",
          "_WANoBlurNavigationBar", "MultilineHeaderView"})
        EXPECT_TRUE(hasClass(p, cls)) << cls;

    auto screen = d.driver(kCopy0);
    EXPECT_TRUE(screen.exists(uikit::automation::ViewQuery::withText("Alice")));
    // Tapping Settings must bring up the version's own settings class, which is looked for among
    // the controllers on screen.
    screen.tap("Settings");
    EXPECT_TRUE(screen.exists(uikit::automation::ViewQuery::withText("Chat Settings")));
    auto onScreen = screen.controllersOnScreen();
    EXPECT_NE(std::find(onScreen.begin(), onScreen.end(), c.settingsClass), onScreen.end());
}

// The two versions swap settings classes and receipt selectors: the selectors the old version
// answers are exactly the ones the later version lacks, and the reverse.
INSTANTIATE_TEST_SUITE_P(
    Versions, MessengerVersions,
    ::testing::Values(
        VersionCase{kOld,
                    "SettingsViewController",
                    "WASettingsViewController",
                    {"sendDeliveryReceiptAck:", "sendDeliveryReceiptsForChatMessages:",
                     "internalSendDeliveryReceiptsForStanzas:"},
                    {"sendDeliveryReceiptsForChatMessages:completion:", "sendDeliveryReceiptsForMessages:",
                     "sendRReceiptsForChatMessages:", "sendPlayedReceiptForMessage:"}},
        VersionCase{kNew,
                    "WASettingsViewController",
                    "SettingsViewController",
                    {"sendDeliveryReceiptsForChatMessages:completion:", "sendDeliveryReceiptsForMessages:",
                     "sendRReceiptsForChatMessages:", "sendPlayedReceiptForMessage:"},
                    {"sendDeliveryReceiptAck:", "sendDeliveryReceiptsForChatMessages:",
                     "internalSendDeliveryReceiptsForStanzas:"}}),
    [](const auto& info) { return std::string(info.param.version == std::string(kOld) ? "Old" : "Later"); });

TEST(MessengerCopies, SixCopiesInstallSideBySideWithTheirInfoPlists) {
    AppsDevice d;
    // Copy 2 gets the old version and every other copy the later one, so both versions are
    // installed side by side.
    for (int copy = 0; copy <= 5; ++copy)
        d.install(messenger::copyBundleIdentifier(copy), copy == 2 ? kOld : kNew);
    // Collects each copy's home path. Six distinct entries show that no two copies share a home.
    std::set<std::string> homes;
    for (int copy = 0; copy <= 5; ++copy) {
        const sim::InstalledApp* app = d.device().findApp(messenger::copyBundleIdentifier(copy));
        ASSERT_NE(app, nullptr) << copy;
        EXPECT_EQ(app->executableName, "WhatsApp");
        EXPECT_EQ(app->version, copy == 2 ? kOld : kNew);
        // Every copy declares the same single URL scheme and the same four audio document types.
        EXPECT_EQ(app->urlSchemes, std::vector<std::string>{"whatsapp"});
        EXPECT_EQ(app->documentContentTypes,
                  (std::vector<std::string>{"public.mp3", "com.apple.m4a-audio",
                                            "com.microsoft.waveform-audio", "public.aiff-audio"}));
        homes.insert(app->homePath);
    }
    EXPECT_EQ(homes.size(), 6u);
    EXPECT_EQ(messenger::copyBundleIdentifier(3), "net.whatsapp.WhatsApp3");
    // With six copies registered for "whatsapp", the scheme must still resolve to an app. Which
    // copy it resolves to is not checked here.
    ASSERT_TRUE(d.device().appForURLScheme("whatsapp").has_value());

    sim::Process& first = d.launch(kCopy0);
    // The variable is called third, but it is launched from copy index 2, the old version, which
    // is why it has SettingsViewController.
    sim::Process& third = d.launch("net.whatsapp.WhatsApp2");
    EXPECT_NE(first.homePath(), third.homePath());
    EXPECT_TRUE(hasClass(third, "SettingsViewController"));
    EXPECT_TRUE(hasClass(first, "WASettingsViewController"));
    // A single killall by executable name stops both processes, since every copy's executable is
    // "WhatsApp". It must return a zero exit status.
    EXPECT_EQ(d.device().system(nullptr, "killall WhatsApp"), 0);
    EXPECT_FALSE(first.isRunning());
    EXPECT_FALSE(third.isRunning());
}

TEST(MessengerCopies, OpeningItsURLSchemeLaunchesTheCopyAndHandsTheURLOver) {
    AppsDevice d;
    d.install(kCopy0, kNew);
    // The URL is opened from SpringBoard's own process, so the log line expects
    // com.apple.springboard as the source.
    sim::Process* springboard = d.device().springboard();
    BOOL opened = NO;
    springboard->run([&] {
        Ref<> app = send<Ref<>>(objc_getClass("UIApplication"), "sharedApplication");
        opened = send<BOOL>(app, "openURL:", ns::url("whatsapp://send?text=hello").get());
    });
    // runUntilIdle lets the launch and the URL handoff finish before the copy is looked up among
    // the running processes.
    d.device().runUntilIdle();
    EXPECT_TRUE(opened);
    ASSERT_NE(d.device().findRunning(kCopy0), nullptr);
    EXPECT_TRUE(d.logged("WhatsApp opened whatsapp://send?text=hello from com.apple.springboard"));
}

// A build that leaves members out still launches and runs its screens; what is left out is
// absent, and the rest works around it.
struct OmissionCase {
    // name also becomes the test case name, through the instantiation's lambda.
    const char* name;
    // Entries handed to install to be left out: either a bare class name, or "Class member" for a
    // single method or instance variable.
    std::vector<std::string> omit;
    const char* absentClass; // nullptr: the class stays
    const char* memberClass; // with absentMember: a method or variable that is gone
    const char* absentMember;
};
void PrintTo(const OmissionCase& c, std::ostream* os) {
    *os << c.name;
}

class MessengerOmissions : public ::testing::TestWithParam<OmissionCase> {};

TEST_P(MessengerOmissions, LaunchesAndRunsWithoutTheMember) {
    const OmissionCase& c = GetParam();
    AppsDevice d;
    d.install(kCopy0, kNew, c.omit);
    sim::Process& p = d.launch(kCopy0);
    // Either check may apply. A case with both left as nullptr would only check that the screens
    // still run.
    if (c.absentClass) {
        EXPECT_FALSE(hasClass(p, c.absentClass));
    }
    if (c.absentMember) {
        EXPECT_FALSE(ownsMember(p, c.memberClass, c.absentMember)) << c.absentMember;
    }

    // Every case drives the same path: swipe a chat row, open Bob's chat and receive a message
    // there, then reach Chat Wallpaper through Settings.
    auto screen = d.driver(kCopy0);
    screen.swipeLeft(uikit::automation::ViewQuery::withText("Alice"));
    screen.tapRow("Bob");
    messenger::deliverMessage(d.device(), kCopy0, "Bob", "Still here?");
    EXPECT_TRUE(screen.exists(uikit::automation::ViewQuery::withText("Still here?")));
    screen.tap("Settings");
    screen.tapRow("Chat Settings");
    screen.tapRow("Chat Wallpaper");
    // crashReason is streamed so that a failure reports why the process stopped.
    ASSERT_TRUE(p.isRunning()) << p.crashReason();

    // Started again, the copy keeps its chats and reaches the privacy screen.
    d.device().system(nullptr, "killall WhatsApp");
    // launch returns a new Process here, and the earlier reference p is not used after this point.
    sim::Process& again = d.launch(kCopy0);
    auto next = d.driver(kCopy0);
    EXPECT_TRUE(next.exists(uikit::automation::ViewQuery::withText("Still here?")));
    next.tap("Settings");
    next.tapRow("Account");
    next.tapRow("Privacy");
    auto shown = next.controllersOnScreen();
    // The privacy screen must be the topmost controller, including in the case where its own
    // viewWillAppear: is left out.
    EXPECT_EQ(shown.back(), "WAPrivacySettingsViewController");
    EXPECT_TRUE(again.isRunning()) << again.crashReason();
}

// Each case's omit entry names exactly what its absentClass, or its memberClass with absentMember,
// then checks for.
INSTANTIATE_TEST_SUITE_P(
    Builds, MessengerOmissions,
    ::testing::Values(OmissionCase{"NoSwipeOptions",
                                   {"_WAChatSessionCellEditOptionsView"},
                                   "_WAChatSessionCellEditOptionsView",
                                   nullptr,
                                   nullptr},
                      OmissionCase{"NoWallpaperScreen",
                                   {"WallpaperSourceViewController"},
                                   "WallpaperSourceViewController",
                                   nullptr,
                                   nullptr},
                      OmissionCase{"NoChatBarManager",
                                   {"ChatViewController _chatBarManager"},
                                   nullptr,
                                   "ChatViewController",
                                   "_chatBarManager"},
                      OmissionCase{"PrivacyInheritsViewWillAppear",
                                   {"WAPrivacySettingsViewController viewWillAppear:"},
                                   nullptr,
                                   "WAPrivacySettingsViewController",
                                   "viewWillAppear:"},
                      OmissionCase{"NoLiveDeliveryReceipts",
                                   {"XMPPConnection sendDeliveryReceiptsForChatMessages:completion:"},
                                   nullptr,
                                   "XMPPConnection",
                                   "sendDeliveryReceiptsForChatMessages:completion:"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace apps_test
