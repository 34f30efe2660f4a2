// The chat list: padlocks in each row's swipe options, locking and unlocking from them, and the
// guard that refuses to open a locked chat.
#include "chatlock_device.h"

#include "delivery.h"
#include "foundation/ns.h"
#include "python_plistlib.h"

#include <gmock/gmock.h>

namespace brimolt::chatlock::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using uikit::automation::Driver;
using uikit::automation::ViewQuery;

// A copy with the PIN 1234 stored as an earlier version kept it, so no set prompt comes up.
class ChatListTest : public ::testing::Test {
  protected:
    // Each test starts from an installed messenger whose stored PIN is 1234. A test that needs no
    // PIN empties the PIN file itself before it launches.
    ChatListTest() {
        dev.installMessenger();
        dev.writeStoredPin("1234");
    }
    // Tests write their list and PIN files before calling this, so the files are in place when the
    // app starts. The driver returned is bound to the process just launched.
    Driver open() {
        dev.launch();
        return dev.driver();
    }
    // Matches on the class name among the controllers on screen. This tells a refused open (the
    // guard shows an alert instead) from a chat that was actually pushed.
    static bool chatOpen(Driver& screen) {
        auto shown = screen.controllersOnScreen();
        return std::find(shown.begin(), shown.end(), "ChatViewController") != shown.end();
    }
    ChatLockDevice dev;
};

// The view's frame is read inside the app process and copied out through the captured local, since
// messages to app objects have to run there.
objc::CGRect frameOf(Driver& screen, objc::id view) {
    objc::CGRect frame{};
    screen.process().run([&] { frame = objc::send<objc::CGRect>(view, OBJC_SEL("frame")); });
    return frame;
}

// Bob is stored as locked and Alice is not, so swiping each row shows which padlock image stands
// for which lock state.
TEST_F(ChatListTest, SwipeOptionsMakeRoomForAPadlockShowingTheLockState) {
    dev.writeLockedChats({"Bob"});
    Driver screen = open();
    screen.swipeLeft(ViewQuery::withText("Alice"));
    // The swipe must log at least one line with this marker. The check is a floor, not an exact
    // count.
    EXPECT_GE(dev.logLines("***[Brimolt]******* LockChat"), 1u);

    objc::Ref<> more = screen.find(ViewQuery::withText("More"));
    objc::Ref<> exit = screen.find(ViewQuery::withText("Exit"));
    // More spans x 0 to 47 and Exit starts at 46, so the buttons overlap by one point. The
    // padlocks' view below starts at 97, one point inside Exit's right edge (46 + 52 = 98),
    // keeping the same overlap.
    EXPECT_EQ(frameOf(screen, more), objc::CGRectMake(0, 0, 47, 76));
    EXPECT_EQ(frameOf(screen, exit), objc::CGRectMake(46, 0, 52, 76)) << "the delete button reads Exit";
    objc::Ref<> padlock = screen.find(ViewQuery::withImage(kOpenPadlock));
    EXPECT_EQ(frameOf(screen, padlock), objc::CGRectMake(12, 25, 30, 30));
    objc::Ref<> container;
    // The padlock's superview is the padlocks' own container, laid out after Exit in the swipe
    // options.
    screen.process().run([&] { container = objc::send<objc::Ref<>>(padlock, OBJC_SEL("superview")); });
    EXPECT_EQ(frameOf(screen, container), objc::CGRectMake(97, 0, 52, 76));
    EXPECT_FALSE(screen.exists(ViewQuery::withImage(kClosedPadlock))) << "Alice is not locked";

    // Bob's row reads the same stored list and so shows the closed padlock.
    screen.swipeLeft(ViewQuery::withText("Bob"));
    EXPECT_TRUE(screen.exists(ViewQuery::withImage(kClosedPadlock))) << "Bob is locked";
}

// Each swipe lays the row out again: the padlocks are the row's own, made once, and show the
// state of the list at the latest layout.
TEST_F(ChatListTest, ARowLaidOutAgainKeepsOnePairOfPadlocks) {
    // The second superview up from a padlock is the options view. Its subview count shows whether
    // layouts keep adding padlock containers.
    Driver screen = open();
    auto optionsViews = [&](objc::id padlock) {
        std::size_t count = 0;
        screen.process().run([&] {
            objc::Ref<> options = objc::send<objc::Ref<>>(
                objc::send<objc::Ref<>>(padlock, OBJC_SEL("superview")), OBJC_SEL("superview"));
            count = objc::send<objc::NSUInteger>(objc::send<objc::Ref<>>(options, OBJC_SEL("subviews")),
                                                 OBJC_SEL("count"));
        });
        return count;
    };
    // Three swipes lay the row out three times. A layout that added a new pair each time would
    // leave more than one open padlock, or more than three option subviews.
    for (int swipe = 0; swipe < 3; ++swipe)
        screen.swipeLeft(ViewQuery::withText("Bob"));
    std::vector<objc::Ref<>> open = screen.findAll(ViewQuery::withImage(kOpenPadlock));
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(optionsViews(open[0]), 3u) << "More, Exit and the padlocks' view";

    // The tap locks Bob. The next swipe lays the row out again, and the same single pair must now
    // show only the closed padlock.
    screen.tap(ViewQuery::withImage(kOpenPadlock));
    screen.swipeLeft(ViewQuery::withText("Bob"));
    EXPECT_TRUE(screen.findAll(ViewQuery::withImage(kOpenPadlock)).empty());
    std::vector<objc::Ref<>> closed = screen.findAll(ViewQuery::withImage(kClosedPadlock));
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(optionsViews(closed[0]), 3u);
}

TEST_F(ChatListTest, TheOpenPadlockLocksWithoutAPinAndAppendsInOrder) {
    // An empty PIN file reads as no stored PIN. Quitting ends any running copy, so the launch
    // below starts afresh.
    dev.writeFile(dev.pinFile(), "");
    dev.quit();
    Driver screen = open();
    // No PIN yet: the launch asks for one; padlocks lock all the same.
    ASSERT_EQ(ChatLockDevice::pinPrompt(screen), "set your password");
    // The button shows its key text because no translation of it is supplied here (see the
    // translations test).
    screen.tap(ViewQuery::withText("cancel_button_title"));

    // Locking Bob and then Alice must give the list Bob, Alice. New names are appended, not
    // sorted.
    ChatLockDevice::lockFromRow(screen, "Bob");
    ChatLockDevice::lockFromRow(screen, "Alice");
    EXPECT_EQ(dev.lockedChats(), (std::vector<std::string>{"Bob", "Alice"}));
    EXPECT_FALSE(screen.alert().has_value()) << "locking confirms nothing";
    EXPECT_FALSE(ChatLockDevice::pinPrompt(screen).has_value()) << "locking asks no PIN";
}

TEST_F(ChatListTest, LockingALockedChatAgainWritesNothingAndOffersTheUnlockPrompt) {
    Driver screen = open();
    ChatLockDevice::lockFromRow(screen, "Alice");
    // The row keeps its open padlock until it is laid out anew.
    screen.tap(ViewQuery::withImage(kOpenPadlock));
    // Still one entry: tapping the padlock of an already locked chat adds no duplicate.
    EXPECT_EQ(dev.lockedChats(), (std::vector<std::string>{"Alice"}));
    auto alert = screen.alert();
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alert->title, "Brimolt");
    EXPECT_EQ(alert->message, "Alice Chat Locked Already Would you like to unlock it ?");
    EXPECT_THAT(alert->buttons, ElementsAre("YES"));

    // YES leads to the unlock prompt. The right PIN then removes Alice from the list.
    screen.pressAlertButton("YES");
    EXPECT_EQ(ChatLockDevice::pinPrompt(screen), "Enter Password To Unlock");
    ChatLockDevice::typePin(screen, "1234");
    EXPECT_EQ(ChatLockDevice::closeAlert(screen), "Brimolt: Alice Chat unlocked");
    // Dereferencing needs the list to still read as an array of strings. Unlocking the last chat
    // leaves an empty list, not a missing or broken file.
    EXPECT_THAT(*dev.lockedChats(), IsEmpty());
}

TEST_F(ChatListTest, ALockedChatDoesNotOpenUntilUnlockedWithTheRightPin) {
    // Alice is stored twice so the unlock below can show that every copy goes, not only the first.
    dev.writeLockedChats({"Alice", "Bob", "Alice"});
    Driver screen = open();
    // Tapping a locked row shows an alert instead of opening the chat. OK only dismisses it.
    screen.tapRow("Alice");
    auto alert = screen.alert();
    ASSERT_TRUE(alert.has_value());
    EXPECT_EQ(alert->title, "Alice Chat is Locked");
    EXPECT_EQ(alert->message, "You have to unlock it to chat !!");
    EXPECT_THAT(alert->buttons, ElementsAre("OK"));
    screen.pressAlertButton("OK");
    EXPECT_FALSE(chatOpen(screen));

    ChatLockDevice::tapPadlock(screen, "Alice", kClosedPadlock);
    ASSERT_EQ(ChatLockDevice::pinPrompt(screen), "Enter Password To Unlock");
    ChatLockDevice::typePin(screen, "1234");
    EXPECT_EQ(ChatLockDevice::closeAlert(screen), "Brimolt: Alice Chat unlocked");
    EXPECT_FALSE(ChatLockDevice::pinPrompt(screen).has_value());
    EXPECT_EQ(dev.lockedChats(), (std::vector<std::string>{"Bob"})) << "every entry of the name goes";

    // With the name gone from the list, the same tap now opens the chat.
    screen.tapRow("Alice");
    EXPECT_TRUE(chatOpen(screen));
}

TEST_F(ChatListTest, WrongPinsCountDownThenTheUnlockFails) {
    dev.writeLockedChats({"Alice"});
    Driver screen = open();
    ChatLockDevice::tapPadlock(screen, "Alice", kClosedPadlock);
    // Each wrong PIN raises an alert, which closeAlert dismisses by its first button. The
    // remaining count reads 2 times, then once, and the third wrong PIN closes the prompt with a
    // failure and leaves the list as it was.
    ChatLockDevice::typePin(screen, "0000");
    EXPECT_EQ(ChatLockDevice::closeAlert(screen), "Incorrect PIN: You can try again 2 times.");
    ChatLockDevice::typePin(screen, "1111");
    EXPECT_EQ(ChatLockDevice::closeAlert(screen), "Incorrect PIN: You can try again once.");
    EXPECT_EQ(ChatLockDevice::pinPrompt(screen), "Enter Password To Unlock") << "still up for another try";
    ChatLockDevice::typePin(screen, "2222");
    EXPECT_FALSE(ChatLockDevice::pinPrompt(screen).has_value());
    EXPECT_EQ(ChatLockDevice::closeAlert(screen), "Brimolt: Alice Chat didn't unlock ( Wrong Password )");
    EXPECT_EQ(dev.lockedChats(), (std::vector<std::string>{"Alice"}));

    // A new showing of a prompt gives three tries again.
    ChatLockDevice::tapPadlock(screen, "Alice", kClosedPadlock);
    ChatLockDevice::typePin(screen, "0000");
    EXPECT_EQ(ChatLockDevice::closeAlert(screen), "Incorrect PIN: You can try again 2 times.");
}

TEST_F(ChatListTest, CancellingTheUnlockPromptChangesNothing) {
    dev.writeLockedChats({"Alice"});
    Driver screen = open();
    ChatLockDevice::tapPadlock(screen, "Alice", kClosedPadlock);
    // One digit is typed so the button changes from cancel to delete.
    ChatLockDevice::typePin(screen, "9");
    // Deleting the only digit turns the button back into cancel, which is then tapped. Neither
    // step may touch the list.
    screen.tap(ViewQuery::withText("delete_button_title"));
    screen.tap(ViewQuery::withText("cancel_button_title"));
    EXPECT_FALSE(ChatLockDevice::pinPrompt(screen).has_value());
    EXPECT_FALSE(screen.alert().has_value());
    EXPECT_EQ(dev.lockedChats(), (std::vector<std::string>{"Alice"}));
}

TEST_F(ChatListTest, ThePromptsButtonTakesTheMessengersTranslations) {
    dev.writeLockedChats({"Alice"});
    std::string bundle = dev.device().findApp(kCopy0)->bundlePath;
    // The strings file goes into the messenger's own bundle. The button must then read Abbrechen
    // while nothing is typed and Löschen once a digit is, never both at once.
    dev.writeFile(bundle + "/en.lproj/PinEntry.strings",
                  "\"cancel_button_title\" = \"Abbrechen\";\n\"delete_button_title\" = \"Löschen\";\n");
    Driver screen = open();
    ChatLockDevice::tapPadlock(screen, "Alice", kClosedPadlock);
    EXPECT_TRUE(screen.exists(ViewQuery::withText("Abbrechen")));
    ChatLockDevice::typePin(screen, "5");
    EXPECT_TRUE(screen.exists(ViewQuery::withText("Löschen")));
    EXPECT_FALSE(screen.exists(ViewQuery::withText("Abbrechen")));
}

TEST_F(ChatListTest, ADamagedListIsKeptAsideAndLockingStartsANewList) {
    // Each case is a list file that does not read as an array of strings. The third is built with
    // an explicit length of 9 so its leading NUL byte stays in the string instead of ending it.
    struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        {"a torn write", "<?xml version=\"1.0\"?><plist><array><string>Bob</string><str"},
        {"a dictionary", "<plist><dict><key>Alice</key><true/></dict></plist>"},
        {"no property list", std::string("\0\x01garbage", 9)},
    };
    Driver screen = open();
    std::string aside = dev.listFile() + ".damaged";
    // aside starts as .damaged. After case 0 it becomes .damaged-2 (&c - cases is 0, plus 2), and
    // after case 1 .damaged-3, so three damaged files leave three kept copies.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dev.writeFile(dev.listFile(), c.file);
        // The lock finds the list damaged, moves it aside, and writes a fresh list holding only
        // Alice.
        ChatLockDevice::lockFromRow(screen, "Alice");
        EXPECT_EQ(dev.lockedChats(), (std::vector<std::string>{"Alice"}));
        ASSERT_TRUE(dev.exists(aside));
        EXPECT_EQ(dev.readFile(aside), c.file) << "the damaged bytes are kept as they were";
        // Kept once more later, beside the first copy rather than over it.
        aside = dev.listFile() + ".damaged-" + std::to_string(&c - cases + 2);
    }
    // One log line for each of the three cases.
    EXPECT_EQ(dev.logLines("*****Brimolt***** :: damaged " + dev.listFile() + " kept as"), 3u);
    // The first copy still holds case 0's bytes, so the later keeps did not write over it.
    EXPECT_EQ(dev.readFile(dev.listFile() + ".damaged"), cases[0].file);

    // The new list works as any other: the chat is locked.
    screen.tapRow("Alice");
    EXPECT_FALSE(chatOpen(screen));
    EXPECT_EQ(screen.alert()->title, "Alice Chat is Locked");
}

TEST_F(ChatListTest, ADamagedListThatCannotBeKeptAsideIsLeftAsItIs) {
    const char* odd = "<plist><dict><key>Alice</key><true/></dict></plist>";
    dev.writeFile(dev.listFile(), odd);
    Driver screen = open();
    // Moves are refused in the running app, so the damaged file cannot be set aside. The lock then
    // leaves it untouched, Alice stays unlocked, and her chat opens.
    ChatLockDevice::refuseMoves(screen.process());
    ChatLockDevice::lockFromRow(screen, "Alice");
    EXPECT_EQ(dev.readFile(dev.listFile()), odd);
    EXPECT_FALSE(dev.exists(dev.listFile() + ".damaged"));
    EXPECT_EQ(dev.logLines("could not be kept aside"), 1u);
    screen.tapRow("Alice");
    EXPECT_TRUE(chatOpen(screen));
}

TEST_F(ChatListTest, EveryWriteOfTheListIsAtomic) {
    Driver screen = open();
    // Held by pointer so the test can read what the hook, copied into the app's method, pushed.
    // Returning true lets every write go ahead.
    auto flags = std::make_shared<std::vector<bool>>();
    ChatLockDevice::watchArrayWrites(screen.process(), [flags](bool atomically) {
        flags->push_back(atomically);
        return true;
    });
    // Three changes follow: the first lock, an append, and an unlock. Each must write the list
    // once, and atomically.
    ChatLockDevice::lockFromRow(screen, "Alice"); // the first list
    ChatLockDevice::lockFromRow(screen, "Bob");   // appended
    ChatLockDevice::tapPadlock(screen, "Alice", kClosedPadlock);
    ChatLockDevice::typePin(screen, "1234");
    EXPECT_EQ(ChatLockDevice::closeAlert(screen), "Brimolt: Alice Chat unlocked");
    EXPECT_EQ(dev.lockedChats(), (std::vector<std::string>{"Bob"}));
    EXPECT_THAT(*flags, ElementsAre(true, true, true));
}

TEST_F(ChatListTest, AnUnlockWhoseListIsNotSavedSaysSoAndTheChatStaysLocked) {
    dev.writeLockedChats({"Alice", "Bob"});
    Driver screen = open();
    // While this is false the hook fails every array write without reaching the real one. The
    // right PIN then ends in a "not saved" alert, and both the file and the row's padlock still
    // show Alice as locked.
    auto saving = std::make_shared<bool>(false);
    ChatLockDevice::watchArrayWrites(screen.process(), [saving](bool) { return *saving; });
    ChatLockDevice::tapPadlock(screen, "Alice", kClosedPadlock);
    ChatLockDevice::typePin(screen, "1234");
    EXPECT_FALSE(ChatLockDevice::pinPrompt(screen).has_value()) << "the PIN was right";
    EXPECT_EQ(ChatLockDevice::closeAlert(screen), "Brimolt: Alice Chat didn't unlock ( List not saved )");
    EXPECT_EQ(dev.lockedChats(), (std::vector<std::string>{"Alice", "Bob"}));
    screen.swipeLeft(ViewQuery::withText("Alice"));
    EXPECT_TRUE(screen.exists(ViewQuery::withImage(kClosedPadlock)));
    screen.tapRow("Alice");
    EXPECT_EQ(screen.alert()->title, "Alice Chat is Locked");
    screen.pressAlertButton("OK");

    // Once the list can be saved again, the same unlock succeeds.
    *saving = true;
    ChatLockDevice::tapPadlock(screen, "Alice", kClosedPadlock);
    ChatLockDevice::typePin(screen, "1234");
    EXPECT_EQ(ChatLockDevice::closeAlert(screen), "Brimolt: Alice Chat unlocked");
    EXPECT_EQ(dev.lockedChats(), (std::vector<std::string>{"Bob"}));
}

TEST_F(ChatListTest, AChatNamedWithControlCharactersIsLockedInAFileOtherReadersAccept) {
    const std::string name = "Esc\x1b"
                             "ape \x01\xF0\x9F\x98\x80";
    // A message from this name gives the chat list a row to lock the chat from.
    messenger::deliverMessage(dev.device(), kCopy0, name, "hi");
    Driver screen = open();
    ChatLockDevice::lockFromRow(screen, "Alice");
    ChatLockDevice::lockFromRow(screen, name);
    EXPECT_EQ(dev.lockedChats(), (std::vector<std::string>{"Alice", name}));
    // Python's plistlib reads the written file and compares it with this literal. The single
    // verdict must be same.
    std::vector<std::string> verdicts = test_support::plistlibVerdicts(
        {{dev.readFile(dev.listFile()), R"(['Alice', 'Esc\x1bape \x01\U0001f600'])"}});
    EXPECT_THAT(verdicts, ElementsAre("same"));
    screen.tapRow(name);
    EXPECT_FALSE(chatOpen(screen)) << "the lock reads the file back";
}

} // namespace
} // namespace brimolt::chatlock::testing
