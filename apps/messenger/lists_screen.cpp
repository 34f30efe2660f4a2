/*
 * Builds a broadcast-list screen: a view controller class whose table shows the lists stored in a
 * property-list file under the process's home, plus a small class holding one list's jid and name.
 * Every data-source call reads the file again rather than caching, so the table follows the file.
 * A deletion goes from the table's commit callback into deleteExistingList:, which rewrites the
 * file, moves the active list, reloads the table and logs. Every toggle passes through
 * setEditing:animated:, which keeps the Edit button and the table's editing state in step.
 */
#include "lists_screen.h"

#include "messenger_paths.h"
#include "plist_file.h"
#include "row_screen.h"
#include "support/runtime_calls.h"
#include "support/screen_calls.h"
#include "uikit/ui_calls.h"

#include "device/device.h"
#include "foundation/ns.h"

namespace messenger {

using namespace objc;

namespace {

constexpr const char* kName = "WAListsViewController";
constexpr NSInteger kTableViewStylePlain = 0;
constexpr NSInteger kEditingStyleDelete = 1;
constexpr NSInteger kCellStyleSubtitle = 3;

// One stored list; recipients is only shown here, never changed.
struct BroadcastList {
    std::string jid;
    std::string name;
    long recipients = 0;
};

// Resolved through the current process's device and home, so it must be called from inside a
// running process.
std::filesystem::path listsFile() {
    sim::Process* p = sim::currentProcess();
    return p->device().hostPath(broadcastListsPath(p->homePath()));
}

// A missing file or a non-array root yields three default lists, but an empty array yields none,
// so the defaults do not return after the last list is deleted.
std::vector<BroadcastList> readLists() {
    auto root = readPlistFile(listsFile());
    if (!root || !root->array())
        return {{"1389173501@broadcast", "Family", 4},
                {"1389173502@broadcast", "Work", 7},
                {"1389173503@broadcast", "Football", 11}};
    std::vector<BroadcastList> lists;
    for (const plist::Value& v : *root->array()) {
        const plist::Dictionary* d = v.dictionary();
        if (!d)
            continue;
        BroadcastList list;
        if (auto* s = d->find("jid"); s && s->string())
            list.jid = *s->string();
        if (auto* s = d->find("name"); s && s->string())
            list.name = *s->string();
        // recipients stays 0 unless the entry holds an integer that passes this check.
        if (auto* n = d->find("recipients"); n && n->integer() && n->integer()->signedValue())
            list.recipients = static_cast<long>(*n->integer()->signedValue());
        // Entries missing a jid or a name are kept with empty strings.
        lists.push_back(list);
    }
    return lists;
}

void writeLists(const std::vector<BroadcastList>& lists) {
    plist::Array out;
    for (const BroadcastList& l : lists)
        out.push_back(plist::Dictionary{{"jid", l.jid}, {"name", l.name}, {"recipients", l.recipients}});
    writePlistFile(listsFile(), plist::Value(std::move(out)));
}

// Makes an object of the WABroadcastList class built below, whose contactJID and name methods
// answer these two ivars.
Ref<> listObject(const BroadcastList& list) {
    Ref<> obj = standin::newObject("WABroadcastList");
    standin::setIvarNamed(obj, "_contactJID", ns::str(list.jid));
    standin::setIvarNamed(obj, "_name", ns::str(list.name));
    return obj;
}

Ref<> editButton(id screen, bool editing) {
    return ui::barButton(editing ? "Done" : "Edit", screen, OBJC_SEL("toggleEditing"));
}

} // namespace

void installListsScreen(Runtime& rt, const MessengerBuild& build) {
    StandInClass(rt, build.omit, "WABroadcastList", "NSObject")
        .ivar("_contactJID")
        .ivar("_name")
        .method("contactJID", [](id self, SEL) { return standin::ivarNamed(self, "_contactJID"); })
        .method("name", [](id self, SEL) { return standin::ivarNamed(self, "_name"); })
        .build();

    StandInClass cls(rt, build.omit, kName, "UIViewController");
    cls.ivar("_tableView")
        .ivar("_activeList")
        .method("init",
                [](id self, SEL sel) {
                    // The title is set on the object that super answered, not on self.
                    Ref<> me = superSend<Ref<>>(kName, self, sel);
                    ui::setTitle(me, "Broadcast Lists");
                    return me;
                })
        .method("loadView", [](id self, SEL) { standin::loadTableScreenView(self, kTableViewStylePlain); })
        .method("viewDidLoad",
                [](id self, SEL sel) {
                    superSend(kName, self, sel);
                    send<void>(ui::navigationItemOf(self), OBJC_SEL("setRightBarButtonItem:"),
                               editButton(self, false));
                    // The first list becomes active when the screen loads, and nothing becomes
                    // active when there are no lists.
                    auto lists = readLists();
                    if (!lists.empty())
                        standin::setIvarNamed(self, "_activeList", listObject(lists.front()));
                })
        .method("toggleEditing",
                [](id self, SEL) {
                    // Goes through setEditing:animated: so that the table and the button follow
                    // the new state.
                    BOOL editing = send<BOOL>(self, OBJC_SEL("isEditing"));
                    send<void>(self, OBJC_SEL("setEditing:animated:"), !editing, true);
                })
        .method("setEditing:animated:",
                [](id self, SEL sel, BOOL editing, BOOL animated) {
                    // Updates the controller, then the table, then the button; the button is
                    // replaced rather than retitled, so it shows Done while editing.
                    superSend(kName, self, sel, editing, animated);
                    send<void>(standin::ivarNamed(self, "_tableView"), OBJC_SEL("setEditing:animated:"),
                               editing, animated);
                    send<void>(ui::navigationItemOf(self), OBJC_SEL("setRightBarButtonItem:"),
                               editButton(self, editing));
                })
        .method("numberOfSectionsInTableView:", [](id, SEL, id) -> NSInteger { return 1; })
        .method(
            "tableView:numberOfRowsInSection:",
            [](id, SEL, id, NSInteger) -> NSInteger { return static_cast<NSInteger>(readLists().size()); })
        .method("tableView:cellForRowAtIndexPath:",
                [](id, SEL, id tableView, id indexPath) -> Ref<> {
                    auto lists = readLists();
                    NSInteger row = indexPathRow(indexPath);
                    // A new cell is made for every row rather than reused.
                    Ref<> cell = send<Ref<>>(send<Ref<>>(objc_getClass("UITableViewCell"), OBJC_SEL("alloc")),
                                             OBJC_SEL("initWithStyle:reuseIdentifier:"), kCellStyleSubtitle,
                                             ns::str("List"));
                    // A row past the file's current contents gets a blank cell instead of indexing
                    // past the end.
                    if (row < 0 || row >= static_cast<NSInteger>(lists.size()))
                        return cell;
                    const BroadcastList& list = lists[static_cast<std::size_t>(row)];
                    ui::setText(send<Ref<>>(cell, OBJC_SEL("textLabel")), list.name);
                    // A list with 7 recipients shows "7 recipients".
                    ui::setText(send<Ref<>>(cell, OBJC_SEL("detailTextLabel")),
                                std::to_string(list.recipients) + " recipients");
                    (void)tableView;
                    return cell;
                })
        .method("tableView:canEditRowAtIndexPath:", [](id, SEL, id, id) -> BOOL { return YES; })
        .method("tableView:commitEditingStyle:forRowAtIndexPath:",
                [](id self, SEL, id, NSInteger style, id indexPath) {
                    auto lists = readLists();
                    NSInteger row = indexPathRow(indexPath);
                    // Only deletion is handled; the row's list is turned into its jid, and
                    // deleteExistingList: then works from that jid.
                    if (style != kEditingStyleDelete || row < 0 ||
                        row >= static_cast<NSInteger>(lists.size()))
                        return;
                    send<void>(self, OBJC_SEL("deleteExistingList:"),
                               ns::str(lists[static_cast<std::size_t>(row)].jid));
                })
        .method("tableView:didSelectRowAtIndexPath:",
                [](id self, SEL, id tableView, id indexPath) {
                    // Deselects before the bounds check, so even a tap on an out-of-range row
                    // clears the highlight.
                    send<void>(tableView, OBJC_SEL("deselectRowAtIndexPath:animated:"), indexPath, true);
                    auto lists = readLists();
                    NSInteger row = indexPathRow(indexPath);
                    if (row < 0 || row >= static_cast<NSInteger>(lists.size()))
                        return;
                    standin::setIvarNamed(self, "_activeList",
                                          listObject(lists[static_cast<std::size_t>(row)]));
                })
        .method("deleteExistingList:", [](id self, SEL, id contactJID) {
            // A nil jid changes nothing.
            if (!contactJID)
                return;
            std::string jid = ns::toStd(contactJID);
            auto lists = readLists();
            // Every list with that jid is removed, and the file is rewritten even when none
            // matched.
            std::erase_if(lists, [&](const BroadcastList& l) { return l.jid == jid; });
            writeLists(lists);
            Ref<> active = standin::ivarNamed(self, "_activeList");
            // Only when the active list is the deleted one does it move, to the first remaining
            // list or to nil.
            if (ns::toStd(standin::sendIfAnswers<Ref<>>(active, OBJC_SEL("contactJID"))) == jid)
                standin::setIvarNamed(self, "_activeList",
                                      lists.empty() ? nullptr : listObject(lists.front()).get());
            // The table reloads from the file that was just written.
            send<void>(standin::ivarNamed(self, "_tableView"), OBJC_SEL("reloadData"));
            if (sim::Process* p = sim::currentProcess())
                p->device().log(p, "Lists: deleted broadcast list " + jid);
        });
    cls.build();
}

} // namespace messenger
