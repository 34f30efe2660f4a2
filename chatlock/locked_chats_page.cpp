#include "chatlock/locked_chats_page.h"

#include "chatlock/chat_lock_store.h"
#include "chatlock/pin_prompts.h"
#include "common/suite.h"
#include "components/pin_entry_controller.h"

namespace brimolt::chatlock {

namespace {

// The names of a list read from the file: an entry that is not a string (a file damaged or
// written by hand) is passed over, as the locked test passes it over, since a row's label
// cannot show it.
Ref<> namesOf(const Ref<>& list) {
    if (!list)
        return nullptr;
    Ref<> names = ns::mutableArray();
    for (const Ref<>& entry : ns::items(list))
        if (ns::isString(entry))
            ns::add(names, entry);
    return names;
}

NSInteger rowOf(id indexPath) {
    return send<NSInteger>(indexPath, OBJC_SEL("row"));
}

void viewDidLoad(id page) {
    send<void>(send<Ref<>>(page, OBJC_SEL("navigationItem")), OBJC_SEL("setTitle:"),
               MSHookIvar<id>(page, "_viewTitle"));

    CGRect screen =
        send<CGRect>(send<Ref<>>(objc_getClass("UIScreen"), OBJC_SEL("mainScreen")), OBJC_SEL("bounds"));
    Ref<> table = send<Ref<>>(send<Ref<>>(objc_getClass("UITableView"), OBJC_SEL("alloc")),
                              OBJC_SEL("initWithFrame:style:"), screen, UITableViewStylePlain);
    MSHookIvar<id>(page, "_myTableView") = table;
    send<void>(table, OBJC_SEL("setFrame:"), screen);
    send<void>(table, OBJC_SEL("setDataSource:"), page);
    send<void>(table, OBJC_SEL("setDelegate:"), page);
    send<void>(table, OBJC_SEL("setEditing:"), false);
    send<void>(table, OBJC_SEL("setBackgroundColor:"), ui::namedColor("whiteColor"));
    send<void>(send<Ref<>>(page, OBJC_SEL("view")), OBJC_SEL("addSubview:"), table);

    if (store::listFileExists()) {
        MSHookIvar<id>(page, "_arrayCells") = namesOf(store::readList());
        send<void>(table, OBJC_SEL("reloadData"));
    } else {
        Ref<> alert = send<Ref<>>(objc_getClass("UIAlertView"), OBJC_SEL("alloc"));
        alert = send<Ref<>>(alert,
                            OBJC_SEL("initWithTitle:message:delegate:cancelButtonTitle:otherButtonTitles:"),
                            ns::str("No Locked Chats"), ns::str("you have to lock chats to access this page"),
                            static_cast<id>(nullptr), ns::str("Cancel"), ns::str("Ok"));
        send<void>(alert, OBJC_SEL("show"));
    }

    Ref<> compose = send<Ref<>>(send<Ref<>>(objc_getClass("UIBarButtonItem"), OBJC_SEL("alloc")),
                                OBJC_SEL("initWithBarButtonSystemItem:target:action:"),
                                UIBarButtonSystemItemCompose, page, OBJC_SEL("editPassword"));
    send<void>(send<Ref<>>(page, OBJC_SEL("navigationItem")), OBJC_SEL("setRightBarButtonItem:"), compose);
}

Ref<> cellForRow(id page, id table, id indexPath) {
    Ref<> cell = send<Ref<>>(table, OBJC_SEL("dequeueReusableCellWithIdentifier:"), ns::str("Cell"));
    if (!cell)
        cell = send<Ref<>>(send<Ref<>>(objc_getClass("UITableViewCell"), OBJC_SEL("alloc")),
                           OBJC_SEL("initWithStyle:reuseIdentifier:"), UITableViewCellStyleDefault,
                           ns::str("Cell"));
    Ref<> names = MSHookIvar<id>(page, "_arrayCells");
    NSInteger row = rowOf(indexPath);
    Ref<> name = row >= 0 && static_cast<NSUInteger>(row) < ns::count(names)
                     ? ns::at(names, static_cast<NSUInteger>(row))
                     : nullptr;
    Ref<> textLabel = send<Ref<>>(cell, OBJC_SEL("textLabel"));
    send<void>(textLabel, OBJC_SEL("setText:"), name);
    send<void>(textLabel, OBJC_SEL("setTextColor:"), ui::namedColor("darkTextColor"));
    send<void>(send<Ref<>>(cell, OBJC_SEL("detailTextLabel")), OBJC_SEL("setTextColor:"),
               ui::namedColor("darkTextColor"));
    return cell;
}

// Unlocks the chat of a deleted row: only the first entry of its name leaves the list file as it
// is now, so chats locked elsewhere while the page is up stay locked. The row goes only once the
// list is saved; otherwise it stays, and the alert says the chat is still locked.
void commitDeletion(id page, id table, NSInteger style, id indexPath) {
    if (style != UITableViewCellEditingStyleDelete)
        return;
    Ref<> names = MSHookIvar<id>(page, "_arrayCells");
    NSInteger row = rowOf(indexPath);
    if (!names || row < 0 || static_cast<NSUInteger>(row) >= ns::count(names))
        return;
    Ref<> name = ns::at(names, static_cast<NSUInteger>(row));

    bool saved = false;
    if (Ref<> list = store::readList()) {
        NSUInteger index = send<NSUInteger>(list, OBJC_SEL("indexOfObject:"), name);
        if (index != NSNotFound)
            send<void>(list, OBJC_SEL("removeObjectAtIndex:"), index);
        saved = store::writeList(list);
    } else if (store::keepDamagedListAside()) {
        // The file has gone or become damaged since the page read it: the page's rows less this
        // one take its place.
        Ref<> remaining = send<Ref<>>(names, OBJC_SEL("mutableCopy"));
        send<void>(remaining, OBJC_SEL("removeObjectAtIndex:"), static_cast<NSUInteger>(row));
        saved = store::writeList(remaining);
    }
    if (!saved) {
        showUnlockNotSaved(name);
        return;
    }
    send<void>(names, OBJC_SEL("removeObjectAtIndex:"), static_cast<NSUInteger>(row));
    send<void>(table, OBJC_SEL("deleteRowsAtIndexPaths:withRowAnimation:"), ns::array({indexPath}),
               UITableViewRowAnimationFade);
}

} // namespace

void defineLockedChatsPage() {
    Runtime& rt = Runtime::require();
    if (rt.getClass(kLockedChatsPageClass))
        return;
    ClassBuilder b(rt, kLockedChatsPageClass, "UIViewController");
    Class cls = b.cls();
    b.ivar("_viewTitle").ivar("_myTableView").ivar("_arrayCells");
    for (const char* name : {"viewTitle", "myTableView", "arrayCells"}) {
        std::string key = std::string("_") + name;
        std::string setter = std::string("set") + static_cast<char>(name[0] - 'a' + 'A') + (name + 1) + ":";
        b.method(name, [key](id self, SEL) -> Ref<> { return MSHookIvar<id>(self, key.c_str()); });
        b.method(setter.c_str(),
                 [key](id self, SEL, id value) { MSHookIvar<id>(self, key.c_str()) = value; });
    }
    b.method("viewDidLoad", [cls](id self, SEL cmd) {
        sendSuper<void>(cls, self, cmd);
        viewDidLoad(self);
    });
    b.method("numberOfSectionsInTableView:", [](id, SEL, id) -> NSInteger { return 1; });
    b.method("tableView:numberOfRowsInSection:", [](id self, SEL, id, NSInteger) -> NSInteger {
        return static_cast<NSInteger>(ns::count(MSHookIvar<id>(self, "_arrayCells")));
    });
    b.method("tableView:cellForRowAtIndexPath:",
             [](id self, SEL, id table, id indexPath) { return cellForRow(self, table, indexPath); });
    b.method("tableView:canEditRowAtIndexPath:", [](id, SEL, id, id) -> BOOL { return true; });
    b.method("tableView:commitEditingStyle:forRowAtIndexPath:",
             [](id self, SEL, id table, NSInteger style, id indexPath) {
                 commitDeletion(self, table, style, indexPath);
             });

    b.method("editPassword", [](id self, SEL) { showPinPrompt("Change Your Password", self, self, true); });
    b.method(components::kPinLengthSelector, [](id, SEL, id) -> NSUInteger { return kPinLength; });
    // Any four digits are taken; the change succeeds once they are stored. A PIN that could not
    // be stored ends the prompt as a failure (the page allows no retry) and the old PIN stays.
    b.method(components::kIsPinValidSelector,
             [](id, SEL, id, id pin) -> BOOL { return store::storePin(pin); });
    b.method(components::kDismissAfterSuccessSelector,
             [](id, SEL, id) { showAlert("Brimolt", ns::str("Password Changed :) GoodLuck"), "Done"); });
    b.method(components::kDismissAfterFailureSelector, [](id, SEL, id) {
        showAlert("Brimolt", ns::str("Password didn't change ( Not saved )"), "Done");
    });
    b.build();
}

void openLockedChatsPage(id fromScreen) {
    Ref<> page =
        send<Ref<>>(send<Ref<>>(objc_getClass(kLockedChatsPageClass), OBJC_SEL("alloc")), OBJC_SEL("init"));
    send<void>(page, OBJC_SEL("setViewTitle:"), ns::str("Locked Chats"));
    send<void>(send<Ref<>>(fromScreen, OBJC_SEL("navigationController")),
               OBJC_SEL("pushViewController:animated:"), page, true);
}

} // namespace brimolt::chatlock
