// The broadcast lists screen while the switch is on: a "DeleteAll" item on the left of the
// navigation bar while the screen is editing, which deletes the screen's active list.
#include "settingspanel/brt_new_settings.h"

#include "common/host_ivar.h"
#include "common/suite.h"

namespace brimolt::settingspanel {

namespace {

// Sends a message without arguments that answers an object, or answers nil where the receiver
// does not have that method (a messenger version without it).
Ref<> askIfAnswers(id receiver, SEL selector) {
    if (!receiver || !objc_responds(receiver, selector))
        return nullptr;
    return send<Ref<>>(receiver, selector);
}
} // namespace

void BRTNewSettings::listsScreenSetEditing(id screen, BOOL editing) {
    if (newSettings) {
        Ref<> navigationItem = send<Ref<>>(screen, OBJC_SEL("navigationItem"));
        if (editing) {
            savedBarButtonItem = send<Ref<>>(navigationItem, OBJC_SEL("rightBarButtonItem"));
            Ref<> item = alloc("UIBarButtonItem");
            deleteAllButton =
                send<Ref<>>(item, OBJC_SEL("initWithTitle:style:target:action:"), ns::str("DeleteAll"),
                            UIBarButtonItemStylePlain, screen, OBJC_SEL("deleteAllPressed"));
            send<void>(navigationItem, OBJC_SEL("setLeftBarButtonItem:animated:"), deleteAllButton.get(),
                       true);
        } else {
            send<void>(navigationItem, OBJC_SEL("setLeftBarButtonItem:animated:"), static_cast<id>(nullptr),
                       true);
            // The back item of screens pushed on top of this one; the right item stays as the
            // screen has it.
            send<void>(navigationItem, OBJC_SEL("setBackBarButtonItem:"), savedBarButtonItem.get());
        }
    }
}

void BRTNewSettings::deleteAllPressed(id screen) {
    Ref<> tableView = hostIvar(screen, "_tableView");
    Ref<> activeList = hostIvar(screen, "_activeList");

    NSLog("********ContactJID ****** %@", askIfAnswers(activeList, OBJC_SEL("contactJID")).get());
    // Only the active list goes.
    Ref<> contactJID = askIfAnswers(activeList, OBJC_SEL("contactJID"));
    if (objc_responds(screen, OBJC_SEL("deleteExistingList:")))
        send<void>(screen, OBJC_SEL("deleteExistingList:"), contactJID.get());

    // Leaving editing goes through the replacement above: the item goes and the back item is set.
    send<void>(screen, OBJC_SEL("setEditing:animated:"), false, true);
    send<void>(tableView, OBJC_SEL("reloadData"));

    Ref<> alert = alloc("UIAlertView");
    alert =
        send<Ref<>>(alert, OBJC_SEL("initWithTitle:message:delegate:cancelButtonTitle:otherButtonTitles:"),
                    ns::str("Brimolt Delete Lists"), ns::str("Doesn't work probably yet :D"),
                    static_cast<id>(nullptr), ns::str("OK :)"), static_cast<id>(nullptr));
    send<void>(alert, OBJC_SEL("show"));
}

} // namespace brimolt::settingspanel
