#pragma once
// BRTChatProtection: locks single chats of the messenger behind a four-digit PIN. At load its
// initializer puts the lock into the messenger's screens: a round "Lock Chat" button on the
// privacy settings screen leading, behind the PIN, to the Locked Chats page; an open or closed
// padlock in each chat row's swipe options; a guard that refuses to open a locked chat from the
// chat list; a PIN prompt when a locked chat's screen comes into view; and a prompt that sets
// the PIN at launch while none is stored. It reads no preferences and serves every copy of the
// messenger that loads it.
#include "chatlock/pin_retry_rule.h"
#include "common/suite.h"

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
        std::function<bool(id delegate, id pin)> isPinValid;
        std::function<void(id delegate)> afterSuccess;
        std::function<void(id delegate)> afterFailure;
    };
    void addCheckingAnswers(MethodInstaller& installer, const char* className, CheckingAnswers answers);

    // The privacy screen.
    void privacyScreenWillAppear(id screen);
    void lockWasPressed(id screen);

    // Chat rows.
    void chatRowLayout(id row);
    void waLockChatAction(id row);
    void waUnlockChatAction(id row);
    // The row's answer to a PIN, and what follows a right one.
    bool unlockRowWithPin(id row, id pin);
    void rowUnlockDone(id row);

    // The chat screen.
    void chatScreenWillAppear(id screen);
    void chatScreenDidDisappear(id screen);
    static void endChatBarRegistrations(id screen);
    bool chatOpenedForThisShowing(id screen) const;

    // Owns the slots of the replaced methods for the library's life.
    std::unique_ptr<MethodInstaller> installer_;

    // Chat screens opened with a right PIN, for the showing in progress.
    std::vector<Weak<>> openedChatScreens_;
    // The answer of the "Locked Already" alert while it is up.
    Ref<> unlockOffer_;
    // The row whose right PIN met a list that could not be saved, until its prompt has closed.
    Weak<> unlockNotSaved_;
};

} // namespace brimolt::chatlock
