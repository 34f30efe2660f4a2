#pragma once
// WAListsViewController, the broadcast lists screen (the chat list's "Broadcast Lists"
// button). Its table (_tableView) shows the copy's lists; tapping a list makes it the active
// list (_activeList, a WABroadcastList answering contactJID and name); "Edit" in the
// navigation bar starts editing (setEditing:animated:), where a row's delete control sends
// deleteExistingList: with the list's contactJID. The lists are kept in the copy's data; a
// copy starts with three.
#include "messenger_build.h"

#include "runtime/runtime.h"

namespace messenger {

void installListsScreen(objc::Runtime& rt, const MessengerBuild& build);

} // namespace messenger
