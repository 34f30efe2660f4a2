#pragma once
// PinEntryController: a full-screen PIN entry screen (a UIViewController) with a prompt line, a
// row of circles that fill as digits are typed, a number pad, and one button below the pad that
// reads as a cancel button while no digit is typed and as a delete button once digits are typed.
//
//   - initWithDelegate:(id)              the delegate is held without ownership
//   - setPromptTitle:(NSString), setPromptColor:(UIColor), setBackgroundColor:(UIColor)
//   - setCancellable:(BOOL)              NO hides the button while no digit is typed
//   - enteredPin                         the digits typed so far (NSString)
//
// The screen asks its delegate, which answers what it chooses to:
//   - (NSUInteger)pinLengthForPinEntry:(id)screen               4 when not answered
//   - (BOOL)pinEntry:(id)screen isPinValid:(NSString*)pin       asked when that many are typed
//   - (BOOL)userCanRetryInPinEntry:(id)screen                   NO when not answered
//   - (void)incorrectPinEnteredInPinEntry:(id)screen
//   - (void)pinEntryWillDismissAfterSuccess:(id)screen
//   - (void)pinEntryWillDismissAfterFailure:(id)screen
// A valid PIN: willDismissAfterSuccess, then the screen closes, animated. An invalid one: the
// digits are cleared; when the user can retry, incorrectPinEntered and the screen stays up,
// otherwise willDismissAfterFailure and the screen closes. The cancel button closes the screen,
// animated, and tells the delegate nothing.
//
// The button's titles are the main bundle's translations of "cancel_button_title" and
// "delete_button_title" in the strings table "PinEntry" (the key shows where there is none).
#include "common/suite.h"

namespace brimolt::components {

inline constexpr const char* kPinEntryClassName = "PinEntryController";

// The delegate's selectors, as the screen sends them.
inline constexpr const char* kPinLengthSelector = "pinLengthForPinEntry:";
inline constexpr const char* kIsPinValidSelector = "pinEntry:isPinValid:";
inline constexpr const char* kUserCanRetrySelector = "userCanRetryInPinEntry:";
inline constexpr const char* kIncorrectPinSelector = "incorrectPinEnteredInPinEntry:";
inline constexpr const char* kDismissAfterSuccessSelector = "pinEntryWillDismissAfterSuccess:";
inline constexpr const char* kDismissAfterFailureSelector = "pinEntryWillDismissAfterFailure:";

// Defines PinEntryController in the current runtime unless it exists.
void definePinEntryController();

} // namespace brimolt::components
