// Launching copies of the messenger: the classes and members of each version, the screens a
// person reaches, and builds that leave members out.
#include "apps_device.h"

#include "runtime/runtime.h"

#include <gtest/gtest.h>

namespace apps_test {
namespace {

using namespace objc;

bool hasClass(sim::Process& p, const char* name) {
    bool found = false;
    p.run([&] { found = objc_getClass(name) != nullptr; });
    return found;
}

bool answers(sim::Process& p, const char* cls, const char* sel) {
    bool found = false;
    p.run([&] { found = class_respondsToSelector(objc_getClass(cls), sel_registerName(sel)); });
    return found;
}

struct VersionCase {
    const char* version;
    const char* settingsClass;
    const char* otherSettingsClass;
    std::vector<const char*> receiptMethods;
    std::vector<const char*> absentReceiptMethods;
};

class MessengerVersions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(MessengerVersions, LaunchesWithTheClassesAndMembersOfItsVersion) {
    const VersionCase& c = GetParam();
    AppsDevice d;
    d.install(kCopy0, c.version);
    sim::Process& p = d.launch(kCopy0);

    EXPECT_EQ(p.name(), "WhatsApp");
    EXPECT_TRUE(hasClass(p, c.settingsClass));
    EXPECT_FALSE(hasClass(p, c.otherSettingsClass));
    for (const char* sel : c.receiptMethods) EXPECT_TRUE(answers(p, "XMPPConnection", sel)) << sel;
    for (const char* sel : c.absentReceiptMethods) EXPECT_FALSE(answers(p, "XMPPConnection", sel)) << sel;
    for (const char* cls : {"WhatsAppAppDelegate", "ChatListViewController", "ChatViewController",
                            "_WAChatSessionCellModern", "_WAChatSessionCellEditOptionsView",
                            "WAPrivacySettingsViewController", "WallpaperSourceViewController",
                            "WAWallpaperPreviewController", "WAListsViewController", "WATheme",
                            "_WANoBlurNavigationBar", "MultilineHeaderView"})
        EXPECT_TRUE(hasClass(p, cls)) << cls;

    auto screen = d.driver(kCopy0);
    EXPECT_TRUE(screen.exists(uikit::automation::ViewQuery::withText("Alice")));
    screen.tap("Settings");
    EXPECT_TRUE(screen.exists(uikit::automation::ViewQuery::withText("Chat Settings")));
    auto onScreen = screen.controllersOnScreen();
    EXPECT_NE(std::find(onScreen.begin(), onScreen.end(), c.settingsClass), onScreen.end());
}

INSTANTIATE_TEST_SUITE_P(
    Versions, MessengerVersions,
    ::testing::Values(
        VersionCase{kOld, "SettingsViewController", "WASettingsViewController",
                    {"sendDeliveryReceiptAck:", "sendDeliveryReceiptsForChatMessages:",
                     "internalSendDeliveryReceiptsForStanzas:"},
                    {"sendDeliveryReceiptsForChatMessages:completion:", "sendDeliveryReceiptsForMessages:",
                     "sendRReceiptsForChatMessages:", "sendPlayedReceiptForMessage:"}},
        VersionCase{kNew, "WASettingsViewController", "SettingsViewController",
                    {"sendDeliveryReceiptsForChatMessages:completion:", "sendDeliveryReceiptsForMessages:",
                     "sendRReceiptsForChatMessages:", "sendPlayedReceiptForMessage:"},
                    {"sendDeliveryReceiptAck:", "sendDeliveryReceiptsForChatMessages:",
                     "internalSendDeliveryReceiptsForStanzas:"}}),
    [](const auto& info) { return std::string(info.param.version == std::string(kOld) ? "Old" : "Later"); });

} // namespace
} // namespace apps_test
