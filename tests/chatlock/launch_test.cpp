// Setting the PIN at launch, on the devices and processors served.
#include "chatlock_device.h"

#include "chatlock/pin_hash.h"
#include "common/salted_secret.h"

#include <gmock/gmock.h>

namespace brimolt::chatlock::testing {
namespace {

using uikit::automation::Driver;
using uikit::automation::ViewQuery;

// Parameterised on the device profile key.
class LaunchTest : public ::testing::TestWithParam<const char*> {};

// No PIN file exists, so the first launch asks for a PIN. The PIN typed is stored salted, opens a
// locked chat, and is neither asked for nor rewritten at the next launch.
TEST_P(LaunchTest, TheFirstLaunchSetsTheSaltedPinOnceAndTheLockUsesIt) {
    ChatLockDevice dev(GetParam());
    dev.installMessenger();
    dev.launch();
    Driver screen = dev.driver();
    EXPECT_EQ(dev.logLines("WhatsApp interface loaded"), 1u) << "the messenger's own launch ran";
    ASSERT_EQ(ChatLockDevice::pinPrompt(screen), "set your password");
    ChatLockDevice::typePin(screen, "2468");
    EXPECT_FALSE(ChatLockDevice::pinPrompt(screen).has_value());
    EXPECT_FALSE(screen.alert().has_value()) << "setting the PIN confirms nothing";
    std::optional<std::string> stored = dev.storedPin();
    ASSERT_TRUE(stored.has_value());
    // The stored form must not hold the typed digits in plain.
    EXPECT_EQ(stored->find("2468"), std::string::npos);
    EXPECT_TRUE(pinMatchesStored(*stored, "2468"));

    // The PIN set unlocks a chat; the next launch asks no more.
    ChatLockDevice::lockFromRow(screen, "Carol");
    // Tapping the closed padlock asks for the PIN before unlocking Carol.
    ChatLockDevice::tapPadlock(screen, "Carol", kClosedPadlock);
    ChatLockDevice::typePin(screen, "2468");
    EXPECT_EQ(ChatLockDevice::closeAlert(screen), "Brimolt: Carol Chat unlocked");
    dev.quit();
    dev.launch();
    Driver again = dev.driver();
    EXPECT_FALSE(ChatLockDevice::pinPrompt(again).has_value());
    // The relaunch leaves the stored form byte for byte as it was.
    EXPECT_EQ(dev.storedPin(), stored);
}

// One 32-bit profile on iOS 6 and one on iOS 7, and one 64-bit profile.
INSTANTIATE_TEST_SUITE_P(Devices, LaunchTest,
                         ::testing::Values("iphone4s-ios6", "iphone5-ios7", "iphone5s-ios7"));

TEST(LaunchWithoutPin, CancellingStoresNothingAndTheNextLaunchAsksAgain) {
    ChatLockDevice dev;
    dev.installMessenger();
    dev.launch();
    Driver screen = dev.driver();
    ASSERT_EQ(ChatLockDevice::pinPrompt(screen), "set your password");
    // The cancel button shows this text as its title.
    screen.tap(ViewQuery::withText("cancel_button_title"));
    // Cancelling must not create the PIN file at all, so the next launch still finds no PIN.
    EXPECT_FALSE(dev.exists(dev.pinFile()));
    dev.quit();
    dev.launch();
    Driver again = dev.driver();
    EXPECT_EQ(ChatLockDevice::pinPrompt(again), "set your password");
}

// A property list whose root is a string, not a dictionary, holds no PIN even when the string is
// four digits.
TEST(LaunchWithoutPin, APinFileThatIsNoDictionaryCountsAsNone) {
    ChatLockDevice dev;
    dev.installMessenger();
    dev.writeFile(dev.pinFile(), "<plist><string>1234</string></plist>");
    dev.launch();
    Driver screen = dev.driver();
    ASSERT_EQ(ChatLockDevice::pinPrompt(screen), "set your password");
    ChatLockDevice::typePin(screen, "1357");
    ASSERT_TRUE(dev.storedPin().has_value());
    EXPECT_TRUE(pinMatchesStored(*dev.storedPin(), "1357"));
}

TEST(LaunchWithoutPin, APinFileWithoutAUsablePinAsksForOneAndKeepsItsOtherKeys) {
    // The lock's own salted form with its passes raised from 2 to 60. The 4 is the length of
    // "t=2,".
    std::string costly = *saltSecret("1357");
    costly.replace(costly.find("t=2,"), 4, "t=60,");
    struct Case {
        const char* what;
        std::string value; // lockChatBRTPass, as the file holds it
    } cases[] = {
        {"a number", "<integer>1357</integer>"},
        {"a string of other text", "<string>open sesame</string>"},
        {"five digits", "<string>13579</string>"},
        {"a salted form asking too much work", "<string>" + costly + "</string>"},
        {"no value at all", "<true/>"},
    };
    // Each case gets a new device, so the PIN one case sets cannot count for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChatLockDevice dev;
        dev.installMessenger();
        dev.writeFile(dev.pinFile(), "<plist><dict><key>lockChatBRTPass</key>" + c.value +
                                         "<key>note</key><string>kept</string></dict></plist>");
        dev.launch();
        Driver screen = dev.driver();
        ASSERT_EQ(ChatLockDevice::pinPrompt(screen), "set your password");
        ChatLockDevice::typePin(screen, "2468");
        ASSERT_TRUE(dev.storedPin().has_value());
        EXPECT_TRUE(pinMatchesStored(*dev.storedPin(), "2468"));
        // The new PIN goes into the existing dictionary, so its other keys survive.
        EXPECT_THAT(dev.readFile(dev.pinFile()), ::testing::HasSubstr("<string>kept</string>"));

        // The PIN set opens what it guards, and the next launch asks no more.
        screen.tap("Settings");
        screen.tapRow("Account");
        screen.tapRow("Privacy");
        screen.tap("Lock Chat");
        ChatLockDevice::typePin(screen, "2468");
        // The last controller on screen is the one in front, here the Locked Chats page.
        EXPECT_EQ(screen.controllersOnScreen().back(), "BRTTableViewController");
        dev.quit();
        dev.launch();
        Driver again = dev.driver();
        EXPECT_FALSE(ChatLockDevice::pinPrompt(again).has_value());
    }
}

} // namespace
} // namespace brimolt::chatlock::testing
