#pragma once
// BRTChatProtection: locks single chats of the messenger behind a four-digit PIN. At load its
// initializer puts the lock into the messenger's screens: a round "Lock Chat" button on the
// privacy settings screen leading, behind the PIN, to the Locked Chats page; an open or closed
// padlock in each chat row's swipe options; a guard that refuses to open a locked chat from the
// chat list; a PIN prompt when a locked chat's screen comes into view; and a prompt that sets
// the PIN at launch while none is stored. It reads no preferences and serves every copy of the
// messenger that loads it.
#include "chatlock/pin_retry_rule.h"
#include "dyld/library_image.h"
#include "runtime/runtime.h"

#include <functional>
#include <memory>
#include <vector>

namespace brimolt::chatlock {

class MethodInstaller;

class ChatProtection : public dyld::LibraryInstance {
  public:
    ChatProtection();
    ~ChatProtection() override;

    // The library's initializer: installs the replacements and added methods.
    void ChatLockCtor();

    // The wrong-PIN count shared by the three prompts that check the PIN.
    PinRetryRule retryRule;

  private:
    void installPrivacyScreen(MethodInstaller& installer);
    void installChatRows(MethodInstaller& installer);
    void installChatScreen(MethodInstaller& installer);
    void installChatList(MethodInstaller& installer);
    void installAppDelegate(MethodInstaller& installer);

    // The checking answers a class gives the PIN entry screen (pinLength, userCanRetry and
    // incorrectPinEntered from the retry rule; isPinValid and the two dismissal notices as given).
    struct CheckingAnswers {
        std::function<bool(objc::id delegate, objc::id pin)> isPinValid;
        std::function<void(objc::id delegate)> afterSuccess;
        std::function<void(objc::id delegate)> afterFailure;
    };
    void addCheckingAnswers(MethodInstaller& installer, const char* className, CheckingAnswers answers);

    // The privacy screen.
    void privacyScreenWillAppear(objc::id screen);
    void lockWasPressed(objc::id screen);

    // Chat rows.
    void chatRowLayout(objc::id row);
    void waLockChatAction(objc::id row);
    void waUnlockChatAction(objc::id row);
    // The row's answer to a PIN, and what follows a right one.
    bool unlockRowWithPin(objc::id row, objc::id pin);
    void rowUnlockDone(objc::id row);

    // The chat screen.
    void chatScreenWillAppear(objc::id screen);
    void chatScreenDidDisappear(objc::id screen);
    static void endChatBarRegistrations(objc::id screen);
    bool chatOpenedForThisShowing(objc::id screen) const;

    // Owns the slots of the replaced methods for the library's life.
    std::unique_ptr<MethodInstaller> installer_;

    // Chat screens opened with a right PIN, for the showing in progress.
    std::vector<objc::Weak<>> openedChatScreens_;
    // The answer of the "Locked Already" alert while it is up.
    objc::Ref<> unlockOffer_;
    // The row whose right PIN met a list that could not be saved, until its prompt has closed.
    objc::Weak<> unlockNotSaved_;
};

} // namespace brimolt::chatlock
