// The chat screen: the PIN prompt over a locked chat, and the chat bar managers' registrations
// for "keyboardWillHide".
#include "chatlock_device.h"

#include "foundation/ns.h"
#include "runtime/class_builder.h"

#include <gmock/gmock.h>

namespace brimolt::chatlock::testing {
namespace {

using objc::id;
using objc::Ref;
using objc::SEL;
using objc::send;
using uikit::automation::Driver;
using uikit::automation::ViewQuery;

// Counts the messages of one selector it receives (a chat bar manager's hideKeyboard, a
// message table's reloadData).
void defineCounter(const char* className, const char* selector) {
    // Returns early when a class of this name is already registered, so a second call does not try
    // to build it again.
    objc::Runtime& rt = objc::Runtime::require();
    if (rt.getClass(className))
        return;
    objc::ClassBuilder b(rt, className, "NSObject");
    // _count holds an object (type @), not a raw integer. It starts nil, and the tests expect 1
    // after one message, so nil must read as 0 here.
    b.ivar("_count", "@");
    b.method(selector, [](id self, SEL) {
        objc::Ivar ivar = objc::class_getInstanceVariable(objc::object_getClass(self), "_count");
        objc::NSInteger count =
            send<objc::NSInteger>(objc::object_getIvar(self, ivar), OBJC_SEL("integerValue"));
        // Each message stores a new number one higher. Nothing else ever writes _count.
        objc::object_setIvar(self, ivar, ns::num(count + 1));
    });
    b.build();
}

// Reads _count inside the process the counter lives in, using the same lookup as the counting
// method.
objc::NSInteger countOf(sim::Process& p, id counter) {
    objc::NSInteger count = 0;
    runIn(p, [&] {
        objc::Ivar ivar = objc::class_getInstanceVariable(objc::object_getClass(counter), "_count");
        count = send<objc::NSInteger>(objc::object_getIvar(counter, ivar), OBJC_SEL("integerValue"));
    });
    return count;
}

// Sends alloc and then init to the class with this name.
Ref<> newObject(const char* className) {
    return send<Ref<>>(send<Ref<>>(objc::objc_getClass(className), OBJC_SEL("alloc")), OBJC_SEL("init"));
}

// The variable is looked up by name on the object's own class.
void setIvar(id object, const char* name, id value) {
    objc::object_setIvar(object, objc::class_getInstanceVariable(objc::object_getClass(object), name), value);
}

class ChatScreenTest : public ::testing::Test {
  protected:
    ChatScreenTest() {
        dev.installMessenger();
        dev.writeStoredPin("1234");
    }

    // A chat screen for a chat, its view loaded, with the given stand-ins in its variables,
    // pushed onto the chat list (as a chat opened some other way than from its row would be).
    Ref<> showChat(sim::Process& p, const char* partner,
                   const std::vector<std::pair<const char*, id>>& ivars = {}) {
        // Everything runs inside the app process. The session gets only its _partnerName variable
        // set before the chat screen takes it.
        Ref<> screen;
        runIn(p, [&] {
            Ref<> session = newObject("WAChatSession");
            setIvar(session, "_partnerName", ns::str(partner));
            screen = newObject("ChatViewController");
            send<void>(screen, OBJC_SEL("setChatSession:"), session);
            send<Ref<>>(screen, OBJC_SEL("view"));
            for (const auto& [name, value] : ivars)
                setIvar(screen, name, value);
            Ref<> app = send<Ref<>>(objc::objc_getClass("UIApplication"), OBJC_SEL("sharedApplication"));
            Ref<> list =
                send<Ref<>>(send<Ref<>>(app, OBJC_SEL("delegate")), OBJC_SEL("chatListViewController"));
            send<void>(send<Ref<>>(list, OBJC_SEL("navigationController")),
                       OBJC_SEL("pushViewController:animated:"), screen, true);
        });
        // Settling lets the push and its appearance messages finish before callers look for a
        // prompt.
        Driver(p).settle();
        return screen;
    }

    static bool chatOnScreen(Driver& screen) {
        auto shown = screen.controllersOnScreen();
        return std::find(shown.begin(), shown.end(), "ChatViewController") != shown.end();
    }

    ChatLockDevice dev;
};

TEST_F(ChatScreenTest, ALockedChatOpensForThisShowingWithTheRightPinAndStaysLocked) {
    dev.writeLockedChats({"Alice"});
    sim::Process& p = dev.launch();
    Driver screen = dev.driver();
    showChat(p, "Alice");
    ASSERT_EQ(ChatLockDevice::pinPrompt(screen), "Enter Password To Unlock");
    // No cancel button even before any digit is typed.
    EXPECT_FALSE(screen.exists(ViewQuery::withText("cancel_button_title")))
        << "this prompt cannot be cancelled";
    ChatLockDevice::typePin(screen, "1");
    // A typed digit brings up delete, which is tapped below to clear the wrong digit before the
    // right PIN.
    EXPECT_TRUE(screen.exists(ViewQuery::withText("delete_button_title")));

    screen.tap(ViewQuery::withText("delete_button_title"));
    ChatLockDevice::typePin(screen, "1234");
    EXPECT_EQ(ChatLockDevice::closeAlert(screen), "Brimolt: Alice Chat unlocked");
    EXPECT_FALSE(ChatLockDevice::pinPrompt(screen).has_value())
        << "the screen coming back does not ask again";
    EXPECT_TRUE(chatOnScreen(screen));
    // Unlike the padlock's unlock, this one leaves the stored list as it was.
    EXPECT_EQ(dev.lockedChats(), (std::vector<std::string>{"Alice"}));

    // Going back and showing the chat anew asks again.
    screen.goBack();
    showChat(p, "Alice");
    EXPECT_EQ(ChatLockDevice::pinPrompt(screen), "Enter Password To Unlock");
}

TEST_F(ChatScreenTest, AFailedPromptLeavesTheChatCoveredUntilTheRightPin) {
    dev.writeLockedChats({"Alice"});
    sim::Process& p = dev.launch();
    Driver screen = dev.driver();
    showChat(p, "Alice");
    // Two wrong PINs, each alert closed, leave one try. The third wrong PIN fails the prompt.
    for (const char* wrong : {"0000", "1111"}) {
        ChatLockDevice::typePin(screen, wrong);
        ChatLockDevice::closeAlert(screen);
    }
    ChatLockDevice::typePin(screen, "2222");
    EXPECT_EQ(ChatLockDevice::closeAlert(screen), "Brimolt: Alice Chat didn't unlock ( Wrong Password )");
    ASSERT_EQ(ChatLockDevice::pinPrompt(screen), "Enter Password To Unlock") << "asked again at once";

    ChatLockDevice::typePin(screen, "0000");
    // The prompt shown again counts from three tries afresh.
    EXPECT_EQ(ChatLockDevice::closeAlert(screen), "Incorrect PIN: You can try again 2 times.");
    ChatLockDevice::typePin(screen, "1234");
    EXPECT_EQ(ChatLockDevice::closeAlert(screen), "Brimolt: Alice Chat unlocked");
    EXPECT_FALSE(ChatLockDevice::pinPrompt(screen).has_value());
}

TEST_F(ChatScreenTest, AChatThatIsNotLockedAppearsAsTheMessengerShowsIt) {
    // The stored name differs from the chat's only in case. No prompt must show, so names are
    // matched case for case.
    dev.writeLockedChats({"alice"});
    sim::Process& p = dev.launch();
    Ref<> table;
    runIn(p, [&] {
        defineCounter("ReloadCounter", "reloadData");
        table = newObject("ReloadCounter");
    });
    showChat(p, "Alice", {{"_tableViewMessages", table}});
    Driver screen = dev.driver();
    EXPECT_FALSE(ChatLockDevice::pinPrompt(screen).has_value());
    EXPECT_EQ(countOf(p, table), 1) << "the messenger's own viewWillAppear: ran once";
}

TEST_F(ChatScreenTest, ChatBarsHideTheirKeyboardsUntilTheirScreenGoes) {
    sim::Process& p = dev.launch();
    Ref<> bar;
    runIn(p, [&] {
        defineCounter("HideKeyboardCounter", "hideKeyboard");
        bar = newObject("HideKeyboardCounter");
    });
    Ref<> chat = showChat(p, "Bob", {{"_chatBarManager", bar}});
    // Appearing registers the manager for keyboardWillHide and is told once, hence 1.
    EXPECT_EQ(countOf(p, bar), 1) << "registered as it appeared, told once it had appeared";

    // A full-screen screen over the chat and back: one more registration, each one told.
    runIn(p, [&] {
        Ref<> cover = newObject("UIViewController");
        send<void>(chat, OBJC_SEL("presentViewController:animated:completion:"), cover, false,
                   static_cast<id>(nullptr));
    });
    dev.driver().settle();
    // Taken once the cover is up. Coming back adds a second registration and tells both once each,
    // hence covered + 2.
    objc::NSInteger covered = countOf(p, bar);
    runIn(p, [&] {
        send<void>(chat, OBJC_SEL("dismissViewControllerAnimated:completion:"), false,
                   static_cast<id>(nullptr));
    });
    dev.driver().settle();
    EXPECT_EQ(countOf(p, bar), covered + 2);

    Driver screen = dev.driver();
    screen.goBack();
    objc::NSInteger before = countOf(p, bar);
    // Posted after going back. An unchanged count shows that no registration outlived the chat
    // screen.
    runIn(p, [] {
        Ref<> center = send<Ref<>>(objc::objc_getClass("NSNotificationCenter"), OBJC_SEL("defaultCenter"));
        send<void>(center, OBJC_SEL("postNotificationName:object:"), ns::str("keyboardWillHide"),
                   static_cast<id>(nullptr));
    });
    EXPECT_EQ(countOf(p, bar), before) << "the registrations ended with the chat screen";
}

// A chat screen can leave its navigation stack from under another screen (the stack taken back
// to the chat list from a screen pushed over the chat): it gets no viewDidDisappear: then. The
// notification centre does not drop a freed observer, so its chat bar manager's registrations
// must still end before the manager goes with it, or the next chat's "keyboardWillHide" ends
// the messenger.
TEST_F(ChatScreenTest, AChatScreenLeavingFromUnderAnotherScreenEndsItsRegistrations) {
    sim::Process& p = dev.launch();
    // The manager is held only weakly, so the check below can see that it was freed.
    objc::Weak<> gone;
    {
        Ref<> chat = showChat(p, "Bob");
        runIn(p, [&] {
            gone = objc::object_getIvar(
                       chat, objc::class_getInstanceVariable(objc::object_getClass(chat), "_chatBarManager"))
                       .get();
            // Another controller is pushed over the chat so that the pop to root removes the chat
            // from underneath it.
            send<void>(send<Ref<>>(chat, OBJC_SEL("navigationController")),
                       OBJC_SEL("pushViewController:animated:"), newObject("UIViewController"), false);
        });
        dev.driver().settle();
        runIn(p, [&] {
            send<Ref<>>(send<Ref<>>(chat, OBJC_SEL("navigationController")),
                        OBJC_SEL("popToRootViewControllerAnimated:"), false);
            // The test's own strong reference is dropped inside the process, so nothing outside
            // keeps the chat screen alive.
            chat = nullptr;
        });
        dev.driver().settle();
    }
    runIn(p, [&] { ASSERT_EQ(gone.lock(), nullptr) << "the chat screen and its chat bar manager went"; });
    // Showing the next chat is what would reach a registration left by the freed manager. The
    // process must still be running afterwards.
    Ref<> carol = showChat(p, "Carol");
    if (!p.isRunning())
        (void)carol.release(); // gone with its process
    ASSERT_TRUE(p.isRunning()) << p.crashReason();
    Driver screen = dev.driver();
    EXPECT_TRUE(chatOnScreen(screen));
}

TEST_F(ChatScreenTest, AMessengerWithoutAChatBarManagerStillAsksForLockedChats) {
    // This messenger copy is installed without ChatViewController's _chatBarManager. The lock must
    // still prompt for Alice and keep the process alive.
    dev.installMessenger(kCopy0, {"ChatViewController _chatBarManager"});
    dev.writeLockedChats({"Alice"});
    sim::Process& p = dev.launch();
    Driver screen = dev.driver();
    showChat(p, "Bob");
    EXPECT_TRUE(chatOnScreen(screen));
    EXPECT_FALSE(ChatLockDevice::pinPrompt(screen).has_value());
    screen.goBack();
    showChat(p, "Alice");
    EXPECT_EQ(ChatLockDevice::pinPrompt(screen), "Enter Password To Unlock");
    EXPECT_TRUE(p.isRunning());
}

TEST_F(ChatScreenTest, ChatSessionsWithoutANameOpenWithoutAPrompt) {
    // Sessions here have no partnerName, so the lock has no name to match. The chat opens without
    // a prompt, and the process must not crash.
    dev.installMessenger(kCopy0, {"WAChatSession partnerName"});
    dev.writeLockedChats({"Alice"});
    sim::Process& p = dev.launch();
    Driver screen = dev.driver();
    showChat(p, "Alice");
    ASSERT_TRUE(p.isRunning()) << p.crashReason();
    EXPECT_FALSE(ChatLockDevice::pinPrompt(screen).has_value());
    screen.goBack();

    // The chat list's guard lets such a session through to the messenger.
    runIn(p, [] {
        Ref<> app = send<Ref<>>(objc::objc_getClass("UIApplication"), OBJC_SEL("sharedApplication"));
        Ref<> list = send<Ref<>>(send<Ref<>>(app, OBJC_SEL("delegate")), OBJC_SEL("chatListViewController"));
        // A nameless session with the other three arguments nil. The guard must pass it on to the
        // messenger without raising an alert.
        send<void>(list, OBJC_SEL("presentChatSession:highlightedMessage:atIndexPath:inTableView:"),
                   newObject("WAChatSession"), static_cast<id>(nullptr), static_cast<id>(nullptr),
                   static_cast<id>(nullptr));
    });
    screen.settle();
    ASSERT_TRUE(p.isRunning()) << p.crashReason();
    EXPECT_FALSE(screen.alert().has_value());
    EXPECT_TRUE(chatOnScreen(screen));
}

} // namespace
} // namespace brimolt::chatlock::testing
