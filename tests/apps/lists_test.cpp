// The broadcast lists screen: editing, deleting a list through the table, and the active list.
#include "apps_device.h"

#include "foundation/ns.h"
#include "runtime/runtime.h"

#include <gtest/gtest.h>

namespace apps_test {
namespace {

using namespace objc;
using uikit::automation::ViewQuery;

// Runs work with the lists screen on top of the Chats tab.
template <class F> void withListsScreen(sim::Process& p, F work) {
    // Walks from the shared application's delegate, through its tab bar controller and the
    // selected navigation controller, to that controller's top controller. The caller must already
    // have made the lists screen the top controller. All messaging happens inside p.run.
    p.run([&] {
        Ref<> app = send<Ref<>>(objc_getClass("UIApplication"), "sharedApplication");
        Ref<> tabs = send<Ref<>>(send<Ref<>>(app, "delegate"), "tabBarController");
        Ref<> nav = send<Ref<>>(tabs, "selectedViewController");
        work(send<Ref<>>(nav, "topViewController"));
    });
}

// Reads the lists controller's _activeList instance variable by name and returns that list's
// contactJID as a std::string.
std::string activeListJID(sim::Process& p) {
    std::string jid;
    withListsScreen(p, [&](id lists) {
        Ivar iv = class_getInstanceVariable(object_getClass(lists), "_activeList");
        jid = ns::toStd(send<Ref<>>(object_getIvar(lists, iv), "contactJID"));
    });
    return jid;
}

TEST(ListsScreen, EditingDeletesListsAndKeepsAnActiveList) {
    AppsDevice d;
    d.install(kCopy0, kOld);
    sim::Process& p = d.launch(kCopy0);
    auto screen = d.driver(kCopy0);
    screen.tapBarButton("Broadcast Lists");
    ASSERT_EQ(screen.controllersOnScreen().back(), "WAListsViewController");
    // Right after the screen opens, this list is the active one.
    EXPECT_EQ(activeListJID(p), "1389173501@broadcast");

    // Edit and Done toggle the controller's isEditing. The test reads that flag from the
    // controller itself, not from the bar.
    screen.tapBarButton("Edit");
    bool editing = false;
    withListsScreen(p, [&](id lists) { editing = send<BOOL>(lists, "isEditing"); });
    EXPECT_TRUE(editing);
    screen.tapBarButton("Done");
    withListsScreen(p, [&](id lists) { editing = send<BOOL>(lists, "isEditing"); });
    EXPECT_FALSE(editing);

    // Deleting "Work" through the table removes its row and logs the deletion together with that
    // list's JID.
    screen.deleteRow("Work");
    EXPECT_FALSE(screen.exists(ViewQuery::withText("Work")));
    EXPECT_TRUE(d.logged("deleted broadcast list 1389173502@broadcast"));

    // Deleting the active list makes the first remaining one active.
    withListsScreen(
        p, [&](id lists) { send<void>(lists, "deleteExistingList:", ns::str("1389173501@broadcast")); });
    EXPECT_EQ(activeListJID(p), "1389173503@broadcast");
    // settle lets the table catch up before its rows are checked. The deleted list's row is gone
    // and the other remaining row is still shown.
    screen.settle();
    EXPECT_FALSE(screen.exists(ViewQuery::withText("Family")));
    EXPECT_TRUE(screen.exists(ViewQuery::withText("Football")));
    // A nil JID is sent as well. The only check is that the process keeps running afterwards.
    withListsScreen(p, [&](id lists) { send<void>(lists, "deleteExistingList:", nullptr); });
    EXPECT_TRUE(p.isRunning());
}

} // namespace
} // namespace apps_test
