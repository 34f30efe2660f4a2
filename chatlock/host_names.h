#pragma once
// What the chat lock reads from the messenger's objects, by name at run time.
#include "common/suite.h"

namespace brimolt::chatlock {

inline constexpr const char* kPrivacyScreenClass = "WAPrivacySettingsViewController";
inline constexpr const char* kEditOptionsClass = "_WAChatSessionCellEditOptionsView";
inline constexpr const char* kChatRowClass = "_WAChatSessionCellModern";
inline constexpr const char* kChatScreenClass = "ChatViewController";
inline constexpr const char* kChatListClass = "ChatListViewController";
inline constexpr const char* kAppDelegateClass = "WhatsAppAppDelegate";

// A host getter's result, or nil when the object is nil or the running messenger lacks the
// member: the step that needs it is then left undone, and the messenger goes on.
Ref<> askHost(id object, SEL getter);

// The display name of a chat row: the text of its nameLabel (nil when it has none).
Ref<> rowDisplayName(id row);
// The display name of a chat session: its partnerName.
Ref<> sessionDisplayName(id chatSession);
// The running application delegate's chatListViewController.
Ref<> chatListScreen();

} // namespace brimolt::chatlock
