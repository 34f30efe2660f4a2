// The settings screen's actions, per version, as its rows (and anything else that sends them)
// run them: each pushes its screen or asks in an alert; the two sweeping actions change the
// chat list once confirmed.
#include "apps_device.h"

#include <gtest/gtest.h>

namespace apps_test {
namespace {

using uikit::automation::ViewQuery;

// One settings row and what tapping it must bring up: either a pushed controller or an alert with
// that title, with the other field left as nullptr.
struct ActionCase {
    const char* row;
    const char* pushes; // the controller shown afterwards, or nullptr
    const char* alert;  // the alert's title, or nullptr
};

// The rows in the order the test taps them. "Archive All Conversations" is absent from the old
// version's screen.
const std::vector<ActionCase> kActions{
    {"About", "WAAboutViewController", nullptr},
    {"Tell a Friend", nullptr, "Tell a Friend"},
    {"Profile", "WAProfileViewController", nullptr},
    {"Account", "WAAccountSettingsViewController", nullptr},
    {"Chat Settings", "WAChatSettingsViewController", nullptr},
    {"Notifications", "WANotificationSettingsViewController", nullptr},
    {"System Status", nullptr, "System Status"},
    {"Clear All Conversations", nullptr, "Clear All Conversations"},
    {"Archive All Conversations", nullptr, "Archive All Conversations"},
};

// The parameter is a version string, either kOld or kNew.
class SettingsActions : public ::testing::TestWithParam<const char*> {};

TEST_P(SettingsActions, EachRowPushesItsScreenOrAsks) {
    bool old = GetParam() == std::string(kOld);
    AppsDevice d;
    d.install(kCopy0, GetParam());
    // Each row is tried from a fresh launch after killing the copy, so no screen or alert left by
    // the previous row stays on top.
    for (const ActionCase& c : kActions) {
        d.device().system(nullptr, "killall WhatsApp");
        d.launch(kCopy0);
        auto screen = d.driver(kCopy0);
        screen.tap("Settings");
        bool offered = screen.exists(ViewQuery::withText(c.row));
        // Only the old version lacks the archive row, and for it the row's absence is the whole
        // check.
        if (old && c.row == std::string("Archive All Conversations")) {
            EXPECT_FALSE(offered);
            continue;
        }
        ASSERT_TRUE(offered) << c.row;
        screen.tapRow(c.row);
        auto alert = screen.alert();
        // An alert must appear exactly when the case has an alert title.
        EXPECT_EQ(alert.has_value(), c.alert != nullptr) << c.row;
        // Compares the alert's title when there is an alert, and otherwise the topmost
        // controller's name, against whichever of alert or pushes the case sets.
        EXPECT_EQ(alert ? alert->title : screen.controllersOnScreen().back(), c.alert ? c.alert : c.pushes)
            << c.row;
    }
}

TEST_P(SettingsActions, ConnectionStatusShowsTheConnection) {
    AppsDevice d;
    d.install(kCopy0, GetParam());
    d.launch(kCopy0);
    auto screen = d.driver(kCopy0);
    screen.tap("Settings");
    // "Connected" must appear on the settings screen itself, without tapping any row.
    EXPECT_TRUE(screen.exists(ViewQuery::withText("Connected")));
}

INSTANTIATE_TEST_SUITE_P(Versions, SettingsActions, ::testing::Values(kOld, kNew),
                         [](const auto& info) { return std::string(info.param) == kOld ? "Old" : "Later"; });

TEST(SettingsActions, ClearingEmptiesEveryChatAndArchivingHidesThem) {
    AppsDevice d;
    d.install(kCopy0, kNew);
    d.launch(kCopy0);
    auto screen = d.driver(kCopy0);
    screen.tap("Settings");
    screen.tapRow("Clear All Conversations");
    // Clearing keeps the chats in the list (Alice is still there) but removes their messages, such
    // as "See you tomorrow!".
    screen.pressAlertButton("Clear All");
    screen.tap("Chats");
    EXPECT_TRUE(screen.exists(ViewQuery::withText("Alice")));
    EXPECT_FALSE(screen.exists(ViewQuery::withText("See you tomorrow!")));

    screen.tap("Settings");
    screen.tapRow("Archive All Conversations");
    // Cancel leaves the chats in place. Only "Archive All" hides them.
    screen.pressAlertButton("Cancel");
    screen.tap("Chats");
    EXPECT_TRUE(screen.exists(ViewQuery::withText("Alice")));
    screen.tap("Settings");
    screen.tapRow("Archive All Conversations");
    screen.pressAlertButton("Archive All");
    screen.tap("Chats");
    EXPECT_FALSE(screen.exists(ViewQuery::withText("Alice")));

    // A new message brings its chat back.
    messenger::deliverMessage(d.device(), kCopy0, "Alice", "Back again");
    // The incoming message brings back only Alice's chat, while Bob's stays hidden.
    EXPECT_TRUE(screen.exists(ViewQuery::withText("Alice")));
    EXPECT_FALSE(screen.exists(ViewQuery::withText("Bob")));
}

} // namespace
} // namespace apps_test
