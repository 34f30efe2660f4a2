/*
 * Builds the PIN entry screen and the lock's one-button alerts, and turns the shared retry count
 * into the message shown after a wrong PIN. showPinPrompt sets up the whole screen before its
 * presenter shows it. The alerts have no delegate, so their one button only closes them.
 */
#include "chatlock/pin_prompts.h"

#include "chatlock/pin_retry_rule.h"
#include "common/suite.h"
#include "components/pin_entry_controller.h"

namespace brimolt::chatlock {

void showPinPrompt(std::string_view title, id delegate, id presenter, bool cancellable) {
    Ref<> screen = alloc(components::kPinEntryClassName);
    screen = send<Ref<>>(screen, OBJC_SEL("initWithDelegate:"), delegate);
    send<void>(screen, OBJC_SEL("setPromptTitle:"), ns::str(title));
    // One colour object serves as both the prompt colour and the tint of the view.
    Ref<> color = ui::color(0.012, 0.071, 0.365, 1.0);
    send<void>(screen, OBJC_SEL("setPromptColor:"), color);
    // Views have a tint colour from iOS 7 on; on iOS 6 the screen goes without.
    Ref<> view = send<Ref<>>(screen, OBJC_SEL("view"));
    if (objc_responds(view, OBJC_SEL("setTintColor:")))
        send<void>(view, OBJC_SEL("setTintColor:"), color);
    // Only false is ever sent, so a cancellable prompt keeps the entry screen's own setting.
    if (!cancellable)
        send<void>(screen, OBJC_SEL("setCancellable:"), false);
    send<void>(screen, OBJC_SEL("setBackgroundColor:"), ui::namedColor("whiteColor"));
    send<void>(presenter, OBJC_SEL("presentViewController:animated:completion:"), screen, true,
               static_cast<id>(nullptr));
}

void showAlert(id title, id message, std::string_view button) {
    Ref<> alert = alloc("UIAlertView");
    alert =
        send<Ref<>>(alert, OBJC_SEL("initWithTitle:message:delegate:cancelButtonTitle:otherButtonTitles:"),
                    title, message, static_cast<id>(nullptr), ns::str(button), static_cast<id>(nullptr));
    send<void>(alert, OBJC_SEL("show"));
}

void showAlert(std::string_view title, id message, std::string_view button) {
    showAlert(ns::str(title), message, button);
}

void showUnlockNotSaved(id displayName) {
    showAlert("Brimolt", ns::format("%@ Chat didn't unlock ( List not saved )", displayName), "Done");
}

void PinRetryRule::incorrectPinEntered() const {
    if (chatLockRetryCounter > 3)
        return;
    // The count is the number of tries left: 1 gives "You can try again once.", 2 gives "You can
    // try again 2 times.", and 0 gives "You can try again 0 times."
    Ref<> message = chatLockRetryCounter == 1 ? ns::str("You can try again once.")
                                              : ns::format("You can try again %lu times.",
                                                           static_cast<unsigned long>(chatLockRetryCounter));
    showAlert("Incorrect PIN", message, "OK");
}

} // namespace brimolt::chatlock
