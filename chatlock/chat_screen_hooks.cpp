// The chat screen asks for the PIN when a locked chat comes into view, and the chat list
// refuses to open a locked chat.
#include "chatlock/chat_lock_store.h"
#include "chatlock/chat_protection.h"
#include "chatlock/host_names.h"
#include "chatlock/method_installer.h"
#include "chatlock/pin_prompts.h"
#include "common/host_ivar.h"
#include "common/suite.h"
#include "components/pin_entry_controller.h"

#include <algorithm>

namespace brimolt::chatlock {

namespace {

constexpr const char* kKeyboardWillHide = "keyboardWillHide";

Ref<> notificationCenter() {
    return send<Ref<>>(objc_getClass("NSNotificationCenter"), OBJC_SEL("defaultCenter"));
}

Ref<> chatName(id screen) {
    return sessionDisplayName(askHost(screen, OBJC_SEL("chatSession")));
}

} // namespace

void ChatProtection::installChatScreen(MethodInstaller& installer) {
    installer.replace<void(BOOL)>(kChatScreenClass,
                                  "viewWillAppear:", [this](auto original, id self, SEL cmd, BOOL animated) {
                                      original(self, cmd, animated);
                                      chatScreenWillAppear(self);
                                  });
    installer.replace<void(BOOL)>(
        kChatScreenClass, "viewDidAppear:", [](auto original, id self, SEL cmd, BOOL animated) {
            original(self, cmd, animated);
            send<void>(notificationCenter(), OBJC_SEL("postNotificationName:object:"),
                       ns::str(kKeyboardWillHide), static_cast<id>(nullptr));
        });
    // The notification centre keeps a registration past its observer's end on the systems
    // served, so a chat bar manager's registrations end when its chat screen goes away: as it
    // leaves its navigation stack or is dismissed, and at the latest as it is freed (with its
    // manager), for a screen that left the stack from under another screen and so never saw
    // its viewDidDisappear: then.
    installer.replace<void(BOOL)>(
        kChatScreenClass, "viewDidDisappear:", [this](auto original, id self, SEL cmd, BOOL animated) {
            original(self, cmd, animated);
            chatScreenDidDisappear(self);
        });
    installer.replace<void()>(kChatScreenClass, "dealloc", [](auto original, id self, SEL cmd) {
        // The last reference may go outside the process's own code.
        objc::RuntimeScope scope(object_getClass(self)->runtime);
        endChatBarRegistrations(self);
        original(self, cmd);
    });
    addCheckingAnswers(
        installer, kChatScreenClass,
        {[](id, id pin) { return store::storedPinMatches(pin); },
         [this](id screen) {
             openedChatScreens_.emplace_back(screen);
             showAlert("Brimolt", ns::format("%@ Chat unlocked", chatName(screen)), "Done");
         },
         [](id screen) {
             showAlert("Brimolt", ns::format("%@ Chat didn't unlock ( Wrong Password )", chatName(screen)),
                       "Done");
         }});
}

void ChatProtection::chatScreenWillAppear(id screen) {
    Ref<> manager = hostIvar(screen, "_chatBarManager");
    if (manager && objc_responds(manager, OBJC_SEL("hideKeyboard")))
        send<void>(notificationCenter(), OBJC_SEL("addObserver:selector:name:object:"), manager,
                   OBJC_SEL("hideKeyboard"), ns::str(kKeyboardWillHide), static_cast<id>(nullptr));

    // A screen pushed anew starts a new showing; the closing of the prompt over it does not.
    if (send<BOOL>(screen, OBJC_SEL("isMovingToParentViewController")))
        std::erase_if(openedChatScreens_, [screen](const Weak<>& w) { return w.lock().get() == screen; });
    if (store::isChatLocked(chatName(screen)) && !chatOpenedForThisShowing(screen)) {
        retryRule.startShowing();
        showPinPrompt("Enter Password To Unlock", screen, screen, false);
    }
}

bool ChatProtection::chatOpenedForThisShowing(id screen) const {
    return std::any_of(openedChatScreens_.begin(), openedChatScreens_.end(),
                       [screen](const Weak<>& w) { return w.lock().get() == screen; });
}

void ChatProtection::chatScreenDidDisappear(id screen) {
    bool leaving = send<BOOL>(screen, OBJC_SEL("isMovingFromParentViewController")) ||
                   send<BOOL>(screen, OBJC_SEL("isBeingDismissed"));
    if (!leaving)
        return;
    std::erase_if(openedChatScreens_, [screen](const Weak<>& w) {
        Ref<> s = w.lock();
        return !s || s.get() == screen;
    });
    endChatBarRegistrations(screen);
}

void ChatProtection::endChatBarRegistrations(id screen) {
    if (Ref<> manager = hostIvar(screen, "_chatBarManager"))
        send<void>(notificationCenter(), OBJC_SEL("removeObserver:name:object:"), manager,
                   ns::str(kKeyboardWillHide), static_cast<id>(nullptr));
}

void ChatProtection::installChatList(MethodInstaller& installer) {
    installer.replace<void(id, id, id, id)>(
        kChatListClass, "presentChatSession:highlightedMessage:atIndexPath:inTableView:",
        [](auto original, id self, SEL cmd, id session, id message, id indexPath, id table) {
            Ref<> name = sessionDisplayName(session);
            if (store::isChatLocked(name)) {
                Ref<> alert = send<Ref<>>(objc_getClass("UIAlertView"), OBJC_SEL("alloc"));
                alert = send<Ref<>>(
                    alert, OBJC_SEL("initWithTitle:message:delegate:cancelButtonTitle:otherButtonTitles:"),
                    ns::format("%@ Chat is Locked", name), ns::str("You have to unlock it to chat !!"),
                    static_cast<id>(nullptr), ns::str("OK"), static_cast<id>(nullptr));
                send<void>(alert, OBJC_SEL("show"));
                return;
            }
            original(self, cmd, session, message, indexPath, table);
        });
}

void ChatProtection::installAppDelegate(MethodInstaller& installer) {
    installer.replace<BOOL(id, id)>(kAppDelegateClass, "application:didFinishLaunchingWithOptions:",
                                    [](auto original, id self, SEL cmd, id application, id options) {
                                        if (!store::pinStored()) {
                                            Ref<> list = askHost(self, OBJC_SEL("chatListViewController"));
                                            if (list)
                                                showPinPrompt("set your password", self, list, true);
                                        }
                                        return original(self, cmd, application, options);
                                    });
    installer.add(kAppDelegateClass, components::kPinLengthSelector,
                  [](id, SEL, id) -> NSUInteger { return kPinLength; });
    installer.add(kAppDelegateClass, components::kIsPinValidSelector, [](id, SEL, id, id pin) -> BOOL {
        // Any four digits are taken, once; a PIN stored meanwhile is kept.
        if (!store::pinStored())
            store::storePin(pin);
        return true;
    });
}

} // namespace brimolt::chatlock
