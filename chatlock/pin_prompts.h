#pragma once
// The PIN prompts and the lock's alerts.
#include "common/suite.h"

#include <string_view>

namespace brimolt::chatlock {

// Every prompt asks for four digits.
inline constexpr NSUInteger kPinLength = 4;

// Makes a PIN entry screen with the delegate, sets its prompt title, the prompt colour (also
// the tint of its view, where views have one), cancelling off when `cancellable` is false, and
// a white background, and has `presenter` present it modally, animated.
void showPinPrompt(std::string_view title, id delegate, id presenter, bool cancellable);

// A UIAlertView with no delegate and one button, its cancel button, shown at once.
void showAlert(id title, id message, std::string_view button);
void showAlert(std::string_view title, id message, std::string_view button);

// The alert of an unlock whose list could not be saved: the chat is still locked.
void showUnlockNotSaved(id displayName);

} // namespace brimolt::chatlock
