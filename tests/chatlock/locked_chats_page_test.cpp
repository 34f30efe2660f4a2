// The privacy screen's Lock Chat button and the Locked Chats page behind it.
#include "chatlock_device.h"

#include "chatlock/pin_hash.h"
#include "foundation/ns.h"
#include "plist/value.hpp"
#include "plist/xml_writer.hpp"

#include <gmock/gmock.h>

#include <filesystem>

namespace brimolt::chatlock::testing {
namespace {

using objc::CGFloat;
using objc::id;
using objc::Ref;
using objc::send;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using uikit::automation::Driver;
using uikit::automation::ViewQuery;

// Each test starts with the messenger installed and the PIN "1234" stored. The launch waits for
// privacyScreen, so a test can write the list file first.
class LockedChatsPageTest : public ::testing::Test {
  protected:
    LockedChatsPageTest() {
        dev.installMessenger();
        dev.writeStoredPin("1234");
    }
    // Launches the messenger, so a test calls this, or page, only once.
    Driver privacyScreen() {
        dev.launch();
        Driver screen = dev.driver();
        screen.tap("Settings");
        screen.tapRow("Account");
        screen.tapRow("Privacy");
        return screen;
    }
    // Opens the page through the round button and the right PIN.
    Driver page() {
        Driver screen = privacyScreen();
        screen.tap("Lock Chat");
        ChatLockDevice::typePin(screen, "1234");
        return screen;
    }
    // Reads the label text of every table cell. It runs inside the process because it sends
    // messages to live views.
    static std::vector<std::string> rows(Driver& screen) {
        std::vector<std::string> names;
        screen.process().run([&] {
            for (const Ref<>& cell : screen.findAll(ViewQuery::ofClass("UITableViewCell")))
                names.push_back(
                    ns::toStd(send<Ref<>>(send<Ref<>>(cell, OBJC_SEL("textLabel")), OBJC_SEL("text"))));
        });
        std::reverse(names.begin(), names.end()); // found front to back
        return names;
    }
    static std::string topController(Driver& screen) {
        auto shown = screen.controllersOnScreen();
        // Empty when no controller is on screen, so the comparisons fail instead of reading past
        // the end.
        return shown.empty() ? "" : shown.back();
    }
    ChatLockDevice dev;
};

TEST_F(LockedChatsPageTest, TheLockChatButtonIsRoundAndAddedAtEachAppearance) {
    Driver screen = privacyScreen();
    std::vector<Ref<>> buttons = screen.findAll(ViewQuery::withText("Lock Chat"));
    // The first appearance adds exactly one button.
    ASSERT_EQ(buttons.size(), 1u);
    struct Look {
        std::string className;
        objc::CGRect frame;
        CGFloat cornerRadius, diameter;
        bool fromTap, beyond, raised;
    } look;
    screen.process().run([&] {
        id b = buttons[0].get();
        look = {objc::object_getClassName(b),
                send<objc::CGRect>(b, OBJC_SEL("frame")),
                send<CGFloat>(b, OBJC_SEL("cornerRadius")),
                send<CGFloat>(b, OBJC_SEL("tapCircleDiameter")),
                send<bool>(b, OBJC_SEL("rippleFromTapLocation")),
                send<bool>(b, OBJC_SEL("rippleBeyondBounds")),
                send<bool>(b, OBJC_SEL("isRaised"))};
    });
    EXPECT_EQ(look.className, "RippleButton");
    // An 86-point square at x 116, y 300. A corner radius of half the side, 43, makes it a circle.
    EXPECT_EQ(look.frame, objc::CGRectMake(116, 300, 86, 86));
    EXPECT_DOUBLE_EQ(look.cornerRadius, 43);
    EXPECT_NEAR(look.diameter, 111.8, 1e-4); // a float on 32-bit processors
    EXPECT_FALSE(look.fromTap);
    EXPECT_TRUE(look.beyond);
    EXPECT_TRUE(look.raised);

    // The access prompt covers the screen; its closing is one more appearance.
    screen.tap("Lock Chat");
    EXPECT_EQ(ChatLockDevice::pinPrompt(screen), "Enter Password To Access");
    screen.tap(ViewQuery::withText("cancel_button_title"));
    // Each appearance adds a new button instead of reusing the one there, so the count goes from 1
    // to 2.
    EXPECT_EQ(screen.findAll(ViewQuery::withText("Lock Chat")).size(), 2u);
    EXPECT_FALSE(screen.alert().has_value());
}

// Three wrong PINs in one showing. The message counts the tries left, 2 then once. The third
// denies access, closes the prompt and leaves the privacy screen in front.
TEST_F(LockedChatsPageTest, WrongPinsDenyAccess) {
    dev.writeLockedChats({"Alice"});
    Driver screen = privacyScreen();
    screen.tap("Lock Chat");
    ChatLockDevice::typePin(screen, "0000");
    EXPECT_EQ(ChatLockDevice::closeAlert(screen), "Incorrect PIN: You can try again 2 times.");
    ChatLockDevice::typePin(screen, "1111");
    EXPECT_EQ(ChatLockDevice::closeAlert(screen), "Incorrect PIN: You can try again once.");
    ChatLockDevice::typePin(screen, "2222");
    EXPECT_EQ(ChatLockDevice::closeAlert(screen), "Brimolt: Access denied ( Wrong Password )");
    EXPECT_FALSE(ChatLockDevice::pinPrompt(screen).has_value());
    EXPECT_EQ(topController(screen), "WAPrivacySettingsViewController");
}

// The rows follow the list file's order.
TEST_F(LockedChatsPageTest, ThePageListsTheLockedChatsAndDeletingARowUnlocksIt) {
    dev.writeLockedChats({"Alice", "Bob", "Carol"});
    Driver screen = page();
    ASSERT_EQ(topController(screen), "BRTTableViewController");
    EXPECT_TRUE(screen.exists(ViewQuery::withText("Locked Chats")));
    EXPECT_FALSE(screen.alert().has_value());
    EXPECT_THAT(rows(screen), ElementsAre("Alice", "Bob", "Carol"));

    // A chat locked elsewhere while the page is up does not show, and stays locked.
    dev.writeLockedChats({"Alice", "Bob", "Carol", "Dave"});
    screen.deleteRow("Bob");
    EXPECT_THAT(rows(screen), ElementsAre("Alice", "Carol"));
    EXPECT_EQ(dev.lockedChats(), (std::vector<std::string>{"Alice", "Carol", "Dave"}));
    EXPECT_FALSE(screen.alert().has_value()) << "unlocking on the page asks nothing";
    EXPECT_FALSE(ChatLockDevice::pinPrompt(screen).has_value());

    screen.deleteRow("Alice");
    screen.deleteRow("Carol");
    // With every row gone the file still holds Dave, who never had a row.
    EXPECT_THAT(rows(screen), IsEmpty());
    EXPECT_EQ(dev.lockedChats(), (std::vector<std::string>{"Dave"}));

    // The unlocked chat opens from the chat list at once.
    screen.goBack();
    screen.tap("Chats");
    screen.tapRow("Bob");
    auto shown = screen.controllersOnScreen();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "ChatViewController"), shown.end());
}

// The watch refuses the first save, so the row stays, the file keeps Bob and an alert says the
// unlock failed.
TEST_F(LockedChatsPageTest, ARowWhoseListIsNotSavedStaysAndTheFailureShows) {
    dev.writeLockedChats({"Alice", "Bob"});
    Driver screen = page();
    // Shared with the watch, which the process keeps, so the test can read the flags and change
    // the answer later.
    auto flags = std::make_shared<std::vector<bool>>();
    auto saving = std::make_shared<bool>(false);
    ChatLockDevice::watchArrayWrites(screen.process(), [flags, saving](bool atomically) {
        flags->push_back(atomically);
        return *saving;
    });
    screen.deleteRow("Bob");
    EXPECT_EQ(ChatLockDevice::closeAlert(screen), "Brimolt: Bob Chat didn't unlock ( List not saved )");
    EXPECT_THAT(rows(screen), ElementsAre("Alice", "Bob"));
    EXPECT_EQ(dev.lockedChats(), (std::vector<std::string>{"Alice", "Bob"}));
    // Exactly one write was tried, and it asked for an atomic write.
    EXPECT_THAT(*flags, ElementsAre(true)) << "one write, atomic";

    // Saved the next time: the row goes, with nothing to say.
    *saving = true;
    screen.deleteRow("Bob");
    EXPECT_FALSE(screen.alert().has_value());
    EXPECT_THAT(rows(screen), ElementsAre("Alice"));
    EXPECT_EQ(dev.lockedChats(), (std::vector<std::string>{"Alice"}));
}

TEST_F(LockedChatsPageTest, AListDamagedWhileThePageIsUpIsKeptAsideAndItsRowsSaved) {
    dev.writeLockedChats({"Alice", "Bob", "Carol"});
    Driver screen = page();
    // A list cut off partway, which does not parse.
    const std::string torn = "<plist><array><string>Ali";
    dev.writeFile(dev.listFile(), torn);
    screen.deleteRow("Bob");
    EXPECT_FALSE(screen.alert().has_value());
    EXPECT_THAT(rows(screen), ElementsAre("Alice", "Carol"));
    EXPECT_EQ(dev.lockedChats(), (std::vector<std::string>{"Alice", "Carol"}));
    // The damaged bytes are kept as they were beside the list. The list itself is written again
    // from the page's rows without Bob.
    EXPECT_EQ(dev.readFile(dev.listFile() + ".damaged"), torn);
}

// Entries of the list that are not names (a number, a dictionary) get no row: a row's label
// showing one would end the messenger. Deleting a row leaves them in the file.
TEST_F(LockedChatsPageTest, EntriesThatAreNotNamesGetNoRow) {
    // Built with the property-list library because writeLockedChats takes only strings.
    plist::Array list;
    list.emplace_back(std::string("Alice"));
    list.emplace_back(42);
    list.emplace_back(std::string("Bob"));
    list.emplace_back(plist::Dictionary{});
    dev.device().writeFile(dev.listFile(), plist::writeXML(plist::Value(std::move(list))));
    Driver screen = page();
    // The page must open without ending the process.
    ASSERT_TRUE(screen.running()) << screen.process().crashReason();
    EXPECT_EQ(topController(screen), "BRTTableViewController");
    EXPECT_THAT(rows(screen), ElementsAre("Alice", "Bob"));

    screen.deleteRow("Alice");
    EXPECT_TRUE(screen.running());
    EXPECT_THAT(rows(screen), ElementsAre("Bob"));
    std::string file = dev.device().readFile(dev.listFile());
    EXPECT_EQ(file.find("Alice"), std::string::npos);
    // The number stays in the file after Alice's row is deleted.
    EXPECT_NE(file.find("<integer>42</integer>"), std::string::npos) << file;
    EXPECT_NE(file.find("Bob"), std::string::npos);
}

// An empty array is a list, unlike a missing file, so no alert shows.
TEST_F(LockedChatsPageTest, AnEmptyListShowsAnEmptyPageWithoutTheAlert) {
    dev.writeLockedChats({});
    Driver screen = page();
    EXPECT_EQ(topController(screen), "BRTTableViewController");
    EXPECT_FALSE(screen.alert().has_value());
    EXPECT_THAT(rows(screen), IsEmpty());
}

TEST_F(LockedChatsPageTest, WithoutAListTheAlertShowsAndComposeStillChangesThePin) {
    Driver screen = page();
    auto alert = screen.alert();
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alert->title, "No Locked Chats");
    EXPECT_EQ(alert->message, "you have to lock chats to access this page");
    // Ok goes on to the page; the page opens even with nothing to list.
    EXPECT_THAT(alert->buttons, ElementsAre("Cancel", "Ok"));
    screen.pressAlertButton("Ok");
    EXPECT_EQ(topController(screen), "BRTTableViewController");

    screen.tapBarButton("Compose");
    ASSERT_EQ(ChatLockDevice::pinPrompt(screen), "Change Your Password");
    ChatLockDevice::typePin(screen, "9753");
    EXPECT_EQ(ChatLockDevice::closeAlert(screen), "Brimolt: Password Changed :) GoodLuck");
    ASSERT_TRUE(dev.storedPin().has_value());
    EXPECT_TRUE(pinMatchesStored(*dev.storedPin(), "9753"));
    // The old PIN no longer matches once the change is saved.
    EXPECT_FALSE(pinMatchesStored(*dev.storedPin(), "1234"));

    // Cancelling the change keeps the PIN.
    std::optional<std::string> stored = dev.storedPin();
    screen.tapBarButton("Compose");
    screen.tap(ViewQuery::withText("cancel_button_title"));
    // Cancelling leaves the stored form byte for byte as it was.
    EXPECT_EQ(dev.storedPin(), stored);
    EXPECT_FALSE(screen.alert().has_value());
}

// The new PIN cannot be saved while root owns the Documents folder: the change fails and says so,
// and the old PIN stays.
TEST_F(LockedChatsPageTest, APinThatCannotBeSavedLeavesTheOldOneAndTheFailureShows) {
    // An empty list, so the page opens with no alert in the way.
    dev.writeLockedChats({});
    Driver screen = page();
    const std::string documents = std::filesystem::path(dev.pinFile()).parent_path().string();
    // Owned by root with mode 0755, the folder cannot be written by the mobile user, so the PIN
    // file cannot be saved.
    dev.device().ownership().setAttributes(documents, {sim::FileUser::Root, 0755});
    screen.tapBarButton("Compose");
    ChatLockDevice::typePin(screen, "9753");
    EXPECT_FALSE(ChatLockDevice::pinPrompt(screen).has_value()) << "no retry";
    EXPECT_EQ(ChatLockDevice::closeAlert(screen), "Brimolt: Password didn't change ( Not saved )");
    // The old value stays as written, four plain digits, not rewritten in salted form.
    EXPECT_EQ(dev.storedPin(), "1234");

    // Giving the folder back to the mobile user lets the same change succeed.
    dev.device().ownership().setAttributes(documents, {sim::FileUser::Mobile, 0755});
    screen.tapBarButton("Compose");
    ChatLockDevice::typePin(screen, "9753");
    EXPECT_EQ(ChatLockDevice::closeAlert(screen), "Brimolt: Password Changed :) GoodLuck");
    ASSERT_TRUE(dev.storedPin().has_value());
    EXPECT_TRUE(pinMatchesStored(*dev.storedPin(), "9753"));
}

} // namespace
} // namespace brimolt::chatlock::testing
