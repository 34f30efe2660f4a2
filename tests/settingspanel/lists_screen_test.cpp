// The broadcast lists screen: "DeleteAll" on the left while editing with the switch on, the
// right item of the start of editing as the back item at its end, the host's own editing change
// run once per call beneath, and "DeleteAll" deleting the active list even where the messenger
// lacks what it reads.
#include "settings_device.h"

#include "foundation/ns.h"

#include <gtest/gtest.h>

#include <cctype>

namespace brimolt::settingspanel::testing {
namespace {

using objc::BOOL;
using objc::id;
using objc::Ref;
using objc::send;
using uikit::automation::Driver;
using uikit::automation::ViewQuery;

// Lines the probe logs when the host's own setEditing:animated: runs; counting them shows how
// often each call reached the host.
constexpr const char* kHostEditingOn = "probe: WAListsViewController setEditing:1 animated:1";
constexpr const char* kHostEditingOff = "probe: WAListsViewController setEditing:0 animated:1";

// The three items of one screen's navigationItem, read at one moment.
struct NavigationItems {
    Ref<> left, right, back;
};

NavigationItems itemsOf(sim::Process& p, id screen) {
    NavigationItems items;
    // The sends go through runIn for the screen's process, and the items come out through the
    // reference capture.
    runIn(p, [&] {
        Ref<> item = send<Ref<>>(screen, OBJC_SEL("navigationItem"));
        items.left = send<Ref<>>(item, OBJC_SEL("leftBarButtonItem"));
        items.right = send<Ref<>>(item, OBJC_SEL("rightBarButtonItem"));
        items.back = send<Ref<>>(item, OBJC_SEL("backBarButtonItem"));
    });
    return items;
}

std::string titleOf(sim::Process& p, id item) {
    std::string title;
    runIn(p, [&] { title = ns::toStd(send<Ref<>>(item, OBJC_SEL("title"))); });
    return title;
}

bool isEditing(sim::Process& p, id screen) {
    bool editing = false;
    runIn(p, [&] { editing = send<BOOL>(screen, OBJC_SEL("isEditing")); });
    return editing;
}

// With the switch off, Edit and Done reach only the host: no DeleteAll, one host line for each
// tap, and no left or back item afterwards.
TEST(ListsScreen, WithTheSwitchOffEditingIsTheHostsAlone) {
    SettingsDevice d;
    d.installLibrary();
    d.installProbe();
    d.writeSwitch(false);
    d.installMessenger(kCopy0);
    Driver screen = d.openLists(kCopy0);
    Ref<> lists = topScreen(screen.process());

    screen.tapBarButton("Edit");
    EXPECT_FALSE(screen.exists(ViewQuery::withText("DeleteAll")));
    EXPECT_EQ(d.logLines(kHostEditingOn), 1u);
    screen.tapBarButton("Done");
    EXPECT_EQ(d.logLines(kHostEditingOff), 1u);
    NavigationItems items = itemsOf(screen.process(), lists);
    EXPECT_FALSE(items.left);
    EXPECT_FALSE(items.back);
}

class ListsScreenOnDevice : public ::testing::TestWithParam<const char*> {};

TEST_P(ListsScreenOnDevice, DeleteAllShowsWhileEditingAndTheSavedRightItemBecomesTheBackItem) {
    SettingsDevice d(GetParam());
    d.installLibrary();
    d.installProbe();
    d.writeSwitch(true);
    d.installMessenger(kCopy0);
    Driver screen = d.openLists(kCopy0);
    sim::Process& p = screen.process();
    Ref<> lists = topScreen(p);
    // The right item before editing is the Edit button; it is kept to compare with the back item
    // after Done.
    Ref<> editItem = itemsOf(p, lists).right;
    ASSERT_EQ(titleOf(p, editItem), "Edit");

    screen.tapBarButton("Edit");
    NavigationItems editing = itemsOf(p, lists);
    ASSERT_TRUE(editing.left);
    EXPECT_EQ(titleOf(p, editing.left), "DeleteAll");
    EXPECT_TRUE(screen.exists(ViewQuery::withText("DeleteAll")));
    EXPECT_EQ(d.logLines(kHostEditingOn), 1u);

    screen.tapBarButton("Done");
    NavigationItems done = itemsOf(p, lists);
    EXPECT_FALSE(done.left);
    EXPECT_FALSE(screen.exists(ViewQuery::withText("DeleteAll")));
    // Compared by pointer, so the back item has to be the very object saved at the start of
    // editing, not a copy.
    EXPECT_EQ(done.back.get(), editItem.get()) << "the right item at the start of editing";
    EXPECT_NE(done.right.get(), editItem.get()) << "the host's own new right item stays";
    EXPECT_EQ(d.logLines(kHostEditingOff), 1u);

    // The item is put up animated whatever the call says; the host gets the call's own flag.
    runIn(p, [&] { send<void>(lists, OBJC_SEL("setEditing:animated:"), true, false); });
    EXPECT_EQ(titleOf(p, itemsOf(p, lists).left), "DeleteAll");
    // Exactly one line with animated:0 shows that this one call reached the host once, with its
    // own flag.
    EXPECT_EQ(d.logLines("probe: WAListsViewController setEditing:1 animated:0"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Processors, ListsScreenOnDevice, ::testing::Values("iphone5-ios7", "iphone5s-ios7"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Hyphens are erased for the test name, so "iphone5-ios7" becomes
                             // "iphone5ios7".
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

// No probe is installed here; a back item set beforehand is replaced with none, because no start
// of editing saved a right item.
TEST(ListsScreen, EndingEditingBeforeAnyStartSetsTheBackItemToNone) {
    SettingsDevice d;
    d.installLibrary();
    d.writeSwitch(true);
    d.installMessenger(kCopy0);
    Driver screen = d.openLists(kCopy0);
    sim::Process& p = screen.process();
    Ref<> lists = topScreen(p);
    runIn(p, [&] {
        Ref<> back =
            send<Ref<>>(send<Ref<>>(objc::objc_getClass("UIBarButtonItem"), OBJC_SEL("alloc")),
                        OBJC_SEL("initWithTitle:style:target:action:"), ns::str("Lists"), objc::NSInteger{0},
                        static_cast<id>(nullptr), static_cast<objc::SEL>(nullptr));
        send<void>(send<Ref<>>(lists, OBJC_SEL("navigationItem")), OBJC_SEL("setBackBarButtonItem:"), back);
        send<void>(lists, OBJC_SEL("setEditing:animated:"), false, false);
    });
    EXPECT_FALSE(itemsOf(p, lists).back);
}

TEST(DeleteAll, DeletesTheActiveListLeavesEditingAndTellsTheUser) {
    SettingsDevice d;
    d.installLibrary();
    d.installProbe();
    d.writeSwitch(true);
    d.installMessenger(kCopy0);
    Driver screen = d.openLists(kCopy0);
    sim::Process& p = screen.process();
    Ref<> lists = topScreen(p);
    // Tapping Work makes it the active list before editing starts.
    screen.tapRow("Work");
    screen.tapBarButton("Edit");

    screen.tapBarButton("DeleteAll");

    // The exact line is expected exactly once.
    EXPECT_EQ(d.logLines("********ContactJID ****** 1389173502@broadcast"), 1u);
    EXPECT_EQ(d.logLines("Lists: deleted broadcast list"), 1u);
    // Only Work is gone; Family and Football stay.
    EXPECT_FALSE(screen.exists(ViewQuery::withText("Work")));
    EXPECT_TRUE(screen.exists(ViewQuery::withText("Family")));
    EXPECT_TRUE(screen.exists(ViewQuery::withText("Football")));
    EXPECT_FALSE(isEditing(p, lists));
    EXPECT_FALSE(itemsOf(p, lists).left);
    // DeleteAll ends editing through the host, whose setEditing with 0 is logged once.
    EXPECT_EQ(d.logLines(kHostEditingOff), 1u);

    auto alert = screen.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "Brimolt Delete Lists");
    EXPECT_EQ(alert->message, "Doesn't work probably yet :D");
    EXPECT_EQ(alert->buttons, std::vector<std::string>{"OK :)"});
    // The alert's only button dismisses it, and the process keeps running afterwards.
    screen.pressAlertButton("OK :)");
    EXPECT_FALSE(screen.alert());
    EXPECT_TRUE(p.isRunning());
}

// omit names a class and member left out of the installed messenger, loggedIdentifier is the text
// the log line ends with, and deleted is how many deletion lines are expected.
struct MissingMemberCase {
    const char* omit;
    const char* loggedIdentifier;
    std::size_t deleted;
};

class DeleteAllWithoutMember : public ::testing::TestWithParam<MissingMemberCase> {};

// Whatever the messenger lacks, it goes on: editing ends and the alert shows.
TEST_P(DeleteAllWithoutMember, TheMessengerGoesOn) {
    const MissingMemberCase& c = GetParam();
    SettingsDevice d;
    d.installLibrary();
    d.writeSwitch(true);
    // The messenger is installed as kLaterVersion without the member this row names.
    d.installMessenger(kCopy0, kLaterVersion, {c.omit});
    Driver screen = d.openLists(kCopy0);
    sim::Process& p = screen.process();
    Ref<> lists = topScreen(p);
    screen.tapBarButton("Edit");

    screen.tapBarButton("DeleteAll");

    // If the process stopped, its crash reason is printed.
    ASSERT_TRUE(p.isRunning()) << p.crashReason();
    EXPECT_EQ(d.logLines(std::string("********ContactJID ****** ") + c.loggedIdentifier), 1u);
    EXPECT_EQ(d.logLines("Lists: deleted broadcast list"), c.deleted);
    EXPECT_FALSE(isEditing(p, lists));
    auto alert = screen.alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "Brimolt Delete Lists");
}

// The rows show what goes missing: without _activeList or contactJID the line ends with "(null)"
// and nothing is logged as deleted; without _tableView the list is still deleted; without
// deleteExistingList: the identifier is logged but no deletion.
INSTANTIATE_TEST_SUITE_P(
    Omissions, DeleteAllWithoutMember,
    ::testing::Values(MissingMemberCase{"WAListsViewController _activeList", "(null)", 0},
                      MissingMemberCase{"WABroadcastList contactJID", "(null)", 0},
                      MissingMemberCase{"WAListsViewController _tableView", "1389173501@broadcast", 1},
                      MissingMemberCase{"WAListsViewController deleteExistingList:", "1389173501@broadcast",
                                        0}),
    [](const ::testing::TestParamInfo<MissingMemberCase>& info) {
        // Every non-alphanumeric character becomes '_', so "WAListsViewController _activeList"
        // becomes "WAListsViewController__activeList" and the ':' of deleteExistingList: becomes
        // '_'.
        std::string name = info.param.omit;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

} // namespace
} // namespace brimolt::settingspanel::testing
