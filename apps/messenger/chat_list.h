#pragma once
// The chat list (the "Chats" tab):
//   WAChatSession                      a chat: partnerName (its display name), unreadCount
//   ChatListViewController             a table of the copy's chats, newest first, with a
//                                      "Broadcast Lists" button; tapping a row sends
//                                      presentChatSession:highlightedMessage:atIndexPath:inTableView:,
//                                      which pushes the chat's ChatViewController
//   _WAChatSessionCellModern           a chat row: nameLabel, a message preview, and the swipe
//                                      options (editOptionsView), shown when the row is swiped
//                                      left and hidden when it is swiped right;
//                                      setShowExitInsteadOfDelete: titles the delete button "Exit"
//   _WAChatSessionCellEditOptionsView  the swipe options: moreButton (an alert with "Archive
//                                      Chat") and deleteButton (deletes the chat)
#include "messenger_build.h"

#include "runtime/runtime.h"

#include <string>

namespace messenger {

void installChatListClasses(objc::Runtime& rt, const MessengerBuild& build);

// A WAChatSession for a chat (nil when the build lacks the class).
objc::Ref<> makeChatSession(const std::string& partner);
// The partnerName of a chat session ("" for nil).
std::string partnerNameOf(objc::id chatSession);

} // namespace messenger
