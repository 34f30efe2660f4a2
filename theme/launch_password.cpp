/*
 * Holds the messenger's interface back behind a password alert while Pass-Key is on.
 * loadApplicationUI either runs the replaced implementation or builds the alert, and the alert's
 * dismissal comes back to alertViewDidDismiss. The right password sets launchAuthorized_ and sends
 * loadApplicationUI to the delegate again, so the original runs once and the flag is cleared
 * afterwards; while the flag is set, setupRootViewController skips its original. Cancel, or a
 * wrong password after the failure alert, hands the end of the process to killHostAfterDelay.
 */
#include "theme/launch_password.h"

#include "common/kill_host.h"
#include "common/suite.h"
#include "dispatch/dispatch.h"
#include "theme/stored_password.h"

namespace brimolt::theme {

namespace {

// The cancel title is the first title makeAlert passes, so it takes index 0, and the single other
// title takes index 1.
constexpr NSInteger kCancelButton = 0;
constexpr NSInteger kLaunchButton = 1;

// How long killHostAfterDelay's background block sleeps before it queues killHost.
constexpr double kKillDelaySeconds = 0.5;

// A null `other` passes nil instead of a title, so the alert has only its cancel button, as the
// "Authentication Failed" alert does.
Ref<> makeAlert(const char* title, const char* message, id delegate, const char* cancel, const char* other) {
    Ref<> alert = send<Ref<>>(objc_getClass("UIAlertView"), OBJC_SEL("alloc"));
    return send<Ref<>>(alert, OBJC_SEL("initWithTitle:message:delegate:cancelButtonTitle:otherButtonTitles:"),
                       ns::str(title), ns::str(message), delegate, ns::str(cancel),
                       other ? ns::str(other) : Ref<>());
}

} // namespace

// This is the second pass, after the right password. The flag is cleared only after original
// returns, so the messenger's own setupRootViewController, reached during original, still sees it
// set and is skipped.
void LaunchPassword::loadApplicationUI(id delegate, SEL cmd, const Original<void()>& original) {
    if (launchAuthorized_) {
        original(delegate, cmd);
        launchAuthorized_ = false;
        return;
    }
    // With Pass-Key off the messenger loads as usual and no alert is built.
    if (!settings_.passKey) {
        original(delegate, cmd);
        return;
    }
    // The original is not called here. The interface waits until a Launch with the right password
    // calls loadApplicationUI again.
    showPasswordAlert(delegate);
}

void LaunchPassword::setupRootViewController(id delegate, SEL cmd, const Original<void()>& original) {
    if (launchAuthorized_)
        return;
    original(delegate, cmd);
}

// Each call replaces passwordAlert_ and passwordField_, so alertViewDidDismiss answers only the
// alert built most recently.
void LaunchPassword::showPasswordAlert(id delegate) {
    passwordAlert_ = makeAlert("Authentication Required", "A password is required to launch WhatsApp",
                               delegate, "Cancel", "Launch");
    send<Ref<>>(passwordAlert_, OBJC_SEL("addTextFieldWithValue:label:"), ns::str(""), ns::str("Password"));
    // Index 0 is the field that addTextFieldWithValue:label: just added.
    passwordField_ = send<Ref<>>(passwordAlert_, OBJC_SEL("textFieldAtIndex:"), NSInteger{0});
    // The password field's keyboard and entry: a clear button while editing, numbers and
    // punctuation, the alert keyboard, no autocorrection, hidden characters.
    send<void>(passwordField_, OBJC_SEL("setClearButtonMode:"), UITextFieldViewModeWhileEditing);
    send<void>(passwordField_, OBJC_SEL("setKeyboardType:"), UIKeyboardTypeNumbersAndPunctuation);
    send<void>(passwordField_, OBJC_SEL("setKeyboardAppearance:"), UIKeyboardAppearanceAlert);
    send<void>(passwordField_, OBJC_SEL("setAutocorrectionType:"), UITextAutocorrectionTypeNo);
    send<void>(passwordField_, OBJC_SEL("setSecureTextEntry:"), true);
    // The application delegate becomes the field's delegate, as it is the alert's.
    send<void>(passwordField_, OBJC_SEL("setDelegate:"), delegate);
    send<void>(passwordAlert_, OBJC_SEL("show"));
}

// With Pass-Key on but no stored password this is always false, so every Launch leads to
// "Authentication Failed" and the end of the process.
bool LaunchPassword::typedPasswordIsRight() const {
    if (!settings_.password)
        return false;
    Ref<> typed = send<Ref<>>(passwordField_, OBJC_SEL("text"));
    return storedPasswordMatches(ns::toStd(settings_.password), ns::toStd(typed));
}

void LaunchPassword::alertViewDidDismiss(id delegate, id alert, NSInteger buttonIndex) {
    // The "Authentication Failed" alert has the same delegate, so its dismissal also arrives here.
    // It is not passwordAlert_, so it is ignored and only the pending kill ends the process.
    if (!alert || alert != passwordAlert_.get())
        return;
    if (buttonIndex == kCancelButton) {
        killHostAfterDelay();
        return;
    }
    // Any index other than 0 or 1 leaves the alert dismissed and the interface unloaded.
    if (buttonIndex != kLaunchButton)
        return;
    if (typedPasswordIsRight()) {
        launchAuthorized_ = true;
        // The message goes to the delegate, so it goes through the replacement. That replacement
        // sees the flag and runs the original once.
        send<void>(delegate, OBJC_SEL("loadApplicationUI"));
        return;
    }
    Ref<> failed = makeAlert("Authentication Failed", "Incorrect Password.", delegate, "OK", nullptr);
    send<void>(failed, OBJC_SEL("show"));
    // The failure alert stays on screen while the half-second delay runs, because the main thread
    // is not blocked.
    killHostAfterDelay();
}

// The sleep happens on a global queue so that the main run loop keeps going. killHost itself is
// queued back to the main queue.
void killHostAfterDelay() {
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [] {
        send<void>(objc_getClass("NSThread"), OBJC_SEL("sleepForTimeInterval:"), kKillDelaySeconds);
        dispatch_async(dispatch_get_main_queue(), [] { killHost(); });
    });
}

} // namespace brimolt::theme
