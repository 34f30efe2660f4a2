#pragma once
// The password asked before the messenger loads its interface, while Pass-Key is on.
//
// The replacement of the application delegate's loadApplicationUI holds the messenger's own
// implementation back and shows an alert with a password field; the delegate, which is the
// alert's delegate, hears of its dismissal through the method the theme adds to it
// (alertView:didDismissWithButtonIndex:). The right password lets the messenger's own
// loadApplicationUI run once, during which its setupRootViewController is passed over (the root
// was set up at launch); a wrong one brings up "Authentication Failed", and a wrong one or
// Cancel ends the messenger half a second later.
#include "common/hook_group.h"
#include "common/suite.h"
#include "theme/color_settings.h"

namespace brimolt::theme {

class LaunchPassword {
  public:
    // The settings are the library's, read again after every change.
    explicit LaunchPassword(const ColorSettings& settings) : settings_(settings) {}

    // The replacement of loadApplicationUI; `original` is its group's replaced implementation.
    void loadApplicationUI(id delegate, SEL cmd, const Original<void()>& original);
    // The replacement of setupRootViewController.
    void setupRootViewController(id delegate, SEL cmd, const Original<void()>& original);
    // The method added to the application delegate: the alert and the index of the button that
    // dismissed it (0 Cancel, 1 Launch).
    void alertViewDidDismiss(id delegate, id alert, NSInteger buttonIndex);

    bool launchAuthorized() const { return launchAuthorized_; }

  private:
    void showPasswordAlert(id delegate);
    bool typedPasswordIsRight() const;

    const ColorSettings& settings_;
    // Set by the right password, cleared once the messenger's own loadApplicationUI has run.
    bool launchAuthorized_ = false;
    Ref<> passwordAlert_; // the password alert built most recently
    Ref<> passwordField_; // its text field
};

// Ends the messenger after a refusal: on a global queue of default priority, sleeps half a
// second, then hands killHost to the main queue. The main thread goes on meanwhile.
void killHostAfterDelay();

} // namespace brimolt::theme
