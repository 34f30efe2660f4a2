// What the library's initializer installs on the messenger's classes, and how it copes with
// messengers that lack some of them.
#include "chatlock_device.h"

#include "foundation/ns.h"
#include "runtime/runtime_internals.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>

namespace brimolt::chatlock::testing {
namespace {

using objc::id;
using objc::Ref;
using objc::SEL;
using objc::send;
using uikit::automation::Driver;
using uikit::automation::ViewQuery;

// Looks up the instance method of the named class and selector inside the process, because the
// class table belongs to that process's runtime. It answers the method's type encoding, or an
// empty string when no method is found, so the tests can expect "" for a method that must not be
// there.
std::string typesOf(sim::Process& p, const char* className, const char* selector) {
    std::string types;
    runIn(p, [&] {
        objc::Method m =
            objc::class_getInstanceMethod(objc::objc_getClass(className), objc::sel_registerName(selector));
        types = m ? objc::method_getTypeEncoding(m) : "";
    });
    return types;
}

// One processor to test: the device profile to boot, and the type strings expected for
// pinLengthForPinEntry:, pinEntry:isPinValid: and userCanRetryInPinEntry:, in that order.
struct ArchCase {
    const char* profile;
    const char *length, *isValid, *canRetry;
};

class AddedMethodsTest : public ::testing::TestWithParam<ArchCase> {};

// Each of the three classes must carry all six PIN-entry methods. The three notices return nothing
// and take one object, "v@:@", on both processors. Only the three answering methods change with
// the processor.
TEST_P(AddedMethodsTest, CarryTheTypeStringsOfTheRunningProcessor) {
    const ArchCase& arch = GetParam();
    ChatLockDevice dev(arch.profile);
    dev.installMessenger();
    dev.writeStoredPin("1234");
    sim::Process& p = dev.launch();
    for (const char* cls :
         {"WAPrivacySettingsViewController", "_WAChatSessionCellModern", "ChatViewController"}) {
        SCOPED_TRACE(cls);
        EXPECT_EQ(typesOf(p, cls, "pinLengthForPinEntry:"), arch.length);
        EXPECT_EQ(typesOf(p, cls, "pinEntry:isPinValid:"), arch.isValid);
        EXPECT_EQ(typesOf(p, cls, "userCanRetryInPinEntry:"), arch.canRetry);
        for (const char* notice : {"incorrectPinEnteredInPinEntry:", "pinEntryWillDismissAfterSuccess:",
                                   "pinEntryWillDismissAfterFailure:"})
            EXPECT_EQ(typesOf(p, cls, notice), "v@:@") << notice;
    }
    // The app delegate answers the length and validity questions but gets no retry method.
    EXPECT_EQ(typesOf(p, "WhatsAppAppDelegate", "pinLengthForPinEntry:"), arch.length);
    EXPECT_EQ(typesOf(p, "WhatsAppAppDelegate", "pinEntry:isPinValid:"), arch.isValid);
    EXPECT_EQ(typesOf(p, "WhatsAppAppDelegate", "userCanRetryInPinEntry:"), "")
        << "the set prompt never meets a wrong PIN";
    // The button and swipe actions take no argument and return nothing, "v@:" on every processor.
    EXPECT_EQ(typesOf(p, "WAPrivacySettingsViewController", "lockWasPressed"), "v@:");
    EXPECT_EQ(typesOf(p, "_WAChatSessionCellModern", "waLockChatAction"), "v@:");
    EXPECT_EQ(typesOf(p, "_WAChatSessionCellModern", "waUnlockChatAction"), "v@:");
}

INSTANTIATE_TEST_SUITE_P(Processors, AddedMethodsTest,
                         ::testing::Values(ArchCase{"iphone5-ios7", "I@:@", "c@:@@", "c@:@"},
                                           ArchCase{"iphone5s-ios7", "Q@:@", "B@:@@", "B@:@"}));

TEST(Installer, AnInheritedMethodBecomesTheClassesOwnAndCallsTheSuperclassesAsItIsThen) {
    ChatLockDevice dev;
    // Leaving out the class's own viewWillAppear: makes it inherit UIViewController's, which the
    // library has to handle.
    dev.installMessenger(kCopy0, {"WAPrivacySettingsViewController viewWillAppear:"});
    dev.writeStoredPin("1234");
    sim::Process& p = dev.launch();
    bool own = false;
    // Held by a shared pointer because it is captured by value into the new implementation, which
    // stays installed in the process after runIn returns.
    auto privacyAppearances = std::make_shared<int>(0);
    runIn(p, [&] {
        objc::Class privacy = objc::objc_getClass("WAPrivacySettingsViewController");
        // The library must add viewWillAppear: to the privacy class itself instead of changing
        // UIViewController's method for every controller.
        own = objc::class_getInstanceMethod(privacy, OBJC_SEL("viewWillAppear:"))->owner == privacy;
        // Changed after the library's set-up: the privacy screen's replacement must find it.
        objc::Method base = objc::class_getInstanceMethod(objc::objc_getClass("UIViewController"),
                                                          OBJC_SEL("viewWillAppear:"));
        objc::IMP previous = objc::method_getImplementation(base);
        objc::method_setImplementation(base, objc::imp_make([previous, privacy, privacyAppearances](
                                                                id self, SEL cmd, objc::BOOL animated) {
                                           // Only receivers whose class is exactly the privacy
                                           // class are counted, so the Settings and Account
                                           // screens shown on the way do not add to the count.
                                           if (objc::object_getClass(self) == privacy)
                                               ++*privacyAppearances;
                                           // Goes on to the implementation that was there before,
                                           // so every other controller still appears as usual.
                                           objc::imp_call<void>(previous, self, cmd, animated);
                                       }));
    });
    EXPECT_TRUE(own);
    Driver screen = dev.driver();
    screen.tap("Settings");
    screen.tapRow("Account");
    screen.tapRow("Privacy");
    // One appearance counted means the privacy class's replacement called the superclass's
    // implementation as it stands at call time, and not one it kept at set-up.
    EXPECT_EQ(*privacyAppearances, 1);
    // The button shows that the replacement's own work also ran.
    EXPECT_TRUE(screen.exists(ViewQuery::withText("Lock Chat")));
}

TEST(Installer, AMessengerWithoutSwipeOptionsKeepsThemWhileTheGuardStillActs) {
    ChatLockDevice dev;
    // Without the swipe options class, swiping Bob adds no padlock. Tapping the locked Alice must
    // still raise the alert, and no log line with that prefix may appear.
    dev.installMessenger(kCopy0, {"_WAChatSessionCellEditOptionsView"});
    dev.writeStoredPin("1234");
    dev.writeLockedChats({"Alice"});
    sim::Process& p = dev.launch();
    Driver screen = dev.driver();
    screen.swipeLeft(ViewQuery::withText("Bob"));
    screen.tapRow("Alice");
    ASSERT_TRUE(screen.alert().has_value());
    EXPECT_EQ(screen.alert()->title, "Alice Chat is Locked");
    EXPECT_EQ(dev.logLines("***[Brimolt]******* LockChat"), 0u);
    EXPECT_TRUE(p.isRunning());
}

class WithoutAChatList : public ::testing::TestWithParam<const char*> {};

TEST_P(WithoutAChatList, TheLaunchShowsNoPromptAndGoesOn) {
    ChatLockDevice dev;
    // No PIN file is written here, so a launch that reached the lock's set-up would show the set
    // prompt; without the chat list it must not.
    dev.installMessenger(kCopy0, {GetParam()});
    sim::Process& p = dev.launch();
    Driver screen = dev.driver();
    EXPECT_TRUE(p.isRunning()) << p.crashReason();
    EXPECT_EQ(dev.logLines("WhatsApp interface loaded"), 1u);
    EXPECT_FALSE(ChatLockDevice::pinPrompt(screen).has_value());
}

// A bare class name leaves the whole class out; "Class member" leaves out one member.
INSTANTIATE_TEST_SUITE_P(Installer, WithoutAChatList,
                         ::testing::Values("ChatListViewController",
                                           "WhatsAppAppDelegate chatListViewController"));

// A messenger that lacks a member the hooks read goes on; only the steps that need it are
// left undone. The road: lock Bob from his row, try the locked Alice, open Carol.
struct MissingMember {
    // Left out of the installed messenger, in the same "Class" or "Class member" form that
    // installMessenger takes.
    const char* omit;
    // The list file expected after trying to lock Bob from his row.
    std::vector<std::string> lockedAfter;
};

// Names the case by its left-out member in the test output.
void PrintTo(const MissingMember& member, std::ostream* os) {
    *os << member.omit;
}

class MissingMembersTest : public ::testing::TestWithParam<MissingMember> {};

TEST_P(MissingMembersTest, LeaveTheirStepsUndoneAndTheMessengerRunning) {
    const MissingMember& c = GetParam();
    ChatLockDevice dev;
    dev.installMessenger(kCopy0, {c.omit});
    dev.writeStoredPin("1234");
    dev.writeLockedChats({"Alice"});
    sim::Process& p = dev.launch();
    ASSERT_TRUE(p.isRunning()) << p.crashReason();
    Driver screen = dev.driver();
    screen.swipeLeft(ViewQuery::withText("Bob"));
    // The padlock is tapped only when it shows, because some of the left-out members keep it from
    // being offered.
    if (screen.exists(ViewQuery::withImage(kOpenPadlock)))
        screen.tap(ViewQuery::withImage(kOpenPadlock));
    ASSERT_TRUE(p.isRunning()) << p.crashReason();
    // Without the delete or more button, or without the chat's session, Bob is still locked,
    // giving {"Alice", "Bob"}. Without the name label or the options view the lock is not made and
    // the list stays {"Alice"}.
    EXPECT_EQ(dev.lockedChats(), c.lockedAfter);

    screen.tapRow("Alice");
    ASSERT_TRUE(screen.alert().has_value()) << "the guard still acts";
    // closeAlert joins the alert's title and message with ": ".
    EXPECT_EQ(ChatLockDevice::closeAlert(screen), "Alice Chat is Locked: You have to unlock it to chat !!");
    screen.tapRow("Carol");
    ASSERT_TRUE(p.isRunning()) << p.crashReason();
    auto shown = screen.controllersOnScreen();
    // Carol is not locked, so her chat opens even when ChatViewController's chatSession is left
    // out.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "ChatViewController"), shown.end());
}

INSTANTIATE_TEST_SUITE_P(
    Installer, MissingMembersTest,
    ::testing::Values(MissingMember{"_WAChatSessionCellEditOptionsView deleteButton", {"Alice", "Bob"}},
                      MissingMember{"_WAChatSessionCellEditOptionsView moreButton", {"Alice", "Bob"}},
                      MissingMember{"_WAChatSessionCellModern nameLabel", {"Alice"}},
                      MissingMember{"_WAChatSessionCellModern editOptionsView", {"Alice"}},
                      MissingMember{"ChatViewController chatSession", {"Alice", "Bob"}}),
    [](const ::testing::TestParamInfo<MissingMember>& info) {
        // Test names allow only letters, digits and underscores. "_WAChatSessionCellModern
        // nameLabel" becomes "_WAChatSessionCellModern_nameLabel".
        std::string name = info.param.omit;
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
        return name;
    });

TEST(Installer, AProcessWithoutTheMessengersClassesIsLeftAlone) {
    ChatLockDevice dev;
    // Installed straight on the device and not through installMessenger, so it carries none of the
    // messenger's classes, under a bundle id the filter list names.
    dev.device().installApp({}, kCopy1, "1.0", "WhatsApp");
    sim::Process* p = dev.device().launch(kCopy1);
    ASSERT_NE(p, nullptr);
    // device().launch does not run the launch to its end as dev.launch does, so the device is run
    // until idle here.
    dev.device().runUntilIdle();
    EXPECT_TRUE(p->isRunning()) << p->crashReason();
    bool defined = false;
    // The library's own class exists, which shows the library was loaded and then did nothing that
    // could end the process.
    runIn(*p, [&] { defined = objc::objc_getClass("BRTTableViewController") != nullptr; });
    EXPECT_TRUE(defined) << "the library was loaded there";
}

} // namespace
} // namespace brimolt::chatlock::testing
