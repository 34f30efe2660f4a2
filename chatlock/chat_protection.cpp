/*
 * Builds the chat lock library object. The constructor registers the object as the current
 * library, defines the classes the library brings, and then ChatLockCtor installs the replacements
 * screen by screen through one MethodInstaller that the object keeps. addCheckingAnswers gives a
 * class the PIN entry delegate methods, joining that class's own PIN check with the shared
 * retryRule. The initializer at the end makes the single instance.
 */
#include "chatlock/chat_protection.h"

#include "chatlock/locked_chats_page.h"
#include "chatlock/method_installer.h"
#include "chatlock/pin_prompts.h"
#include "chatlock/unlock_offer.h"
#include "common/library_instance.h"
#include "common/suite.h"
#include "components/pin_entry_controller.h"
#include "components/ripple_button.h"

namespace brimolt::chatlock {

ChatProtection::ChatProtection() {
    setCurrentLibrary(this);
    // The classes the library brings, as the image's mapping defines them.
    components::defineRippleButton();
    // The classes are defined before any method is installed, since installed code, such as the
    // chat rows' padlock action, creates instances of them.
    components::definePinEntryController();
    defineLockedChatsPage();
    defineUnlockOffer();
    ChatLockCtor();
}

ChatProtection::~ChatProtection() = default;

void ChatProtection::ChatLockCtor() {
    installer_ = std::make_unique<MethodInstaller>();
    MethodInstaller& installer = *installer_;
    installPrivacyScreen(installer);
    installChatRows(installer);
    installChatScreen(installer);
    installChatList(installer);
    installAppDelegate(installer);
}

void ChatProtection::addCheckingAnswers(MethodInstaller& installer, const char* className,
                                        CheckingAnswers answers) {
    installer.add(className, components::kPinLengthSelector,
                  [](id, SEL, id) -> NSUInteger { return kPinLength; });
    installer.add(className, components::kIsPinValidSelector,
                  [this, isValid = answers.isPinValid](id self, SEL, id, id pin) -> BOOL {
                      // The class's own check runs first, so anything it does on a right PIN, such
                      // as a row leaving the locked list, happens before the answer is returned.
                      if (isValid(self, pin))
                          return true;
                      // Only a wrong PIN adds to the shared count; a right one leaves it as it
                      // was.
                      retryRule.wrongPin();
                      return false;
                  });
    installer.add(className, components::kUserCanRetrySelector,
                  [this](id, SEL, id) -> BOOL { return retryRule.userCanRetry(); });
    installer.add(className, components::kIncorrectPinSelector,
                  [this](id, SEL, id) { retryRule.incorrectPinEntered(); });
    installer.add(className, components::kDismissAfterSuccessSelector,
                  [after = answers.afterSuccess](id self, SEL, id) { after(self); });
    installer.add(className, components::kDismissAfterFailureSelector,
                  [after = answers.afterFailure](id self, SEL, id) { after(self); });
}

} // namespace brimolt::chatlock

BRIMOLT_LIBRARY_INITIALIZER {
    return new brimolt::chatlock::ChatProtection;
}
