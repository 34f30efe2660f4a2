#pragma once
// BRTUnlockOffer: the answer of the "Chat Locked Already" alert of a chat row. Its one button,
// "YES", opens the row's unlock prompt (waUnlockChatAction), so the chat is unlocked only with
// the PIN. It holds the row without ownership: a row gone meanwhile gets nothing.
//   - initWithRow:(id)row
//   - alertView:clickedButtonAtIndex:
#include "common/suite.h"

namespace brimolt::chatlock {

inline constexpr const char* kUnlockOfferClass = "BRTUnlockOffer";

// Defines BRTUnlockOffer in the current runtime unless it exists.
void defineUnlockOffer();

} // namespace brimolt::chatlock
