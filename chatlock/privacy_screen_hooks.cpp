// The privacy settings screen: a round "Lock Chat" button that leads, behind the PIN, to the
// Locked Chats page.
#include "chatlock/chat_lock_store.h"
#include "chatlock/chat_protection.h"
#include "chatlock/host_names.h"
#include "chatlock/locked_chats_page.h"
#include "chatlock/method_installer.h"
#include "chatlock/pin_prompts.h"
#include "common/suite.h"

#include <algorithm>

namespace brimolt::chatlock {

// The button is added after each viewWillAppear:, its action is added as a new method, and the PIN
// answers open the Locked Chats page only on a right PIN.
void ChatProtection::installPrivacyScreen(MethodInstaller& installer) {
    installer.replace<void(BOOL)>(kPrivacyScreenClass,
                                  "viewWillAppear:", [this](auto original, id self, SEL cmd, BOOL animated) {
                                      // The host's own viewWillAppear: runs first, and the button
                                      // is added after it.
                                      original(self, cmd, animated);
                                      privacyScreenWillAppear(self);
                                  });
    // This is the button's target selector; add never replaces, so a host method with this name
    // would keep its own.
    installer.add(kPrivacyScreenClass, "lockWasPressed", [this](id self, SEL) { lockWasPressed(self); });
    addCheckingAnswers(
        installer, kPrivacyScreenClass,
        {[](id, id pin) { return store::storedPinMatches(pin); },
         [](id screen) { openLockedChatsPage(screen); },
         [](id) { showAlert("Brimolt", ns::str("Access denied ( Wrong Password )"), "Done"); }});
}

void ChatProtection::privacyScreenWillAppear(id screen) {
    Ref<> button = alloc("RippleButton");
    button = send<Ref<>>(button, OBJC_SEL("initWithFrame:raised:"), CGRectMake(116, 300, 86, 86), true);
    send<void>(button, OBJC_SEL("setTitle:forState:"), ns::str("Lock Chat"), UIControlStateNormal);
    Ref<> white = ui::namedColor("whiteColor");
    send<void>(button, OBJC_SEL("setTitleColor:forState:"), white, UIControlStateNormal);
    send<void>(button, OBJC_SEL("setTitleColor:forState:"), white, UIControlStateHighlighted);
    send<void>(button, OBJC_SEL("addTarget:action:forControlEvents:"), screen, OBJC_SEL("lockWasPressed"),
               UIControlEventTouchUpInside);
    send<void>(button, OBJC_SEL("setBackgroundColor:"), ui::color(0.3, 0.0, 1.0, 1.0));
    send<void>(button, OBJC_SEL("setTapCircleColor:"), ui::color(1.0, 0.0, 1.0, 0.6));
    CGRect frame = send<CGRect>(button, OBJC_SEL("frame"));
    // Half the width turns the square 86-point frame into a circle with a radius of 43.
    send<void>(button, OBJC_SEL("setCornerRadius:"), frame.size.width / 2);
    send<void>(button, OBJC_SEL("setRippleFromTapLocation:"), false);
    send<void>(button, OBJC_SEL("setRippleBeyondBounds:"), true);
    // The tap circle is 1.3 times the larger side, 1.3 × 86 = 111.8 points, so it reaches past the
    // button, which setRippleBeyondBounds: allows.
    send<void>(button, OBJC_SEL("setTapCircleDiameter:"),
               1.3 * std::max(frame.size.width, frame.size.height));
    send<void>(send<Ref<>>(screen, OBJC_SEL("view")), OBJC_SEL("addSubview:"), button);
}

void ChatProtection::lockWasPressed(id screen) {
    // The shared count goes back to three tries, so wrong PINs typed at a chat screen's prompt do
    // not carry over to this one.
    retryRule.startShowing();
    // This prompt is cancellable, unlike the prompt over a locked chat, which passes false.
    showPinPrompt("Enter Password To Access", screen, screen, true);
}

} // namespace brimolt::chatlock
