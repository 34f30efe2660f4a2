#pragma once
// BRTTableViewController, the Locked Chats page: the display names of the locked chats as read
// when its view loaded, one row each; deleting a row with the table's swipe-to-delete unlocks
// its chat; the Compose button sets a new PIN. It is reached only through the privacy screen's
// Lock Chat button and a right PIN, so it asks for no PIN itself.
//   viewTitle, myTableView, arrayCells   (strong properties)
//   editPassword                         the Compose button's action
#include "common/suite.h"

namespace brimolt::chatlock {

inline constexpr const char* kLockedChatsPageClass = "BRTTableViewController";

// Defines BRTTableViewController in the current runtime unless it exists.
void defineLockedChatsPage();

// Makes a new page titled "Locked Chats" and pushes it onto the screen's navigation controller.
void openLockedChatsPage(id fromScreen);

} // namespace brimolt::chatlock
