// Chat rows: an open and a closed padlock beside the delete button of each row's swipe
// options. The open padlock locks the row's chat; the closed one unlocks it behind the PIN.
#include "chatlock/chat_lock_store.h"
#include "chatlock/chat_protection.h"
#include "chatlock/host_names.h"
#include "chatlock/method_installer.h"
#include "chatlock/pin_prompts.h"
#include "chatlock/unlock_offer.h"
#include "common/suite.h"

namespace brimolt::chatlock {

namespace {

constexpr const char* kOpenPadlockImage = "/Library/Application Support/Brimolt/unlockIcon1.png";
constexpr const char* kClosedPadlockImage = "/Library/Application Support/Brimolt/lockIcon1.png";
// Tags that find the padlocks again in a row's swipe options: the view holding both, and each.
// Far from the small numbers an app tags its own views with.
constexpr NSInteger kPadlocksTag = 0x42524C4B;
constexpr NSInteger kOpenPadlockTag = kPadlocksTag + 1;
constexpr NSInteger kClosedPadlockTag = kPadlocksTag + 2;

// The swipe options keep the more and delete buttons to the left, leaving room for the padlock.
void layOutEditOptions(id options) {
    ui::setFrame(askHost(options, OBJC_SEL("deleteButton")), CGRectMake(46, 0, 52, 76));
    ui::setFrame(askHost(options, OBJC_SEL("moreButton")), CGRectMake(0, 0, 47, 76));
}

Ref<> padlock(id row, const char* imagePath, SEL action, NSInteger tag) {
    Ref<> image =
        send<Ref<>>(objc_getClass("UIImage"), OBJC_SEL("imageWithContentsOfFile:"), ns::str(imagePath));
    Ref<> view = send<Ref<>>(send<Ref<>>(objc_getClass("UIImageView"), OBJC_SEL("alloc")),
                             OBJC_SEL("initWithFrame:"), CGRectMake(12, 25, 30, 30));
    send<void>(view, OBJC_SEL("setImage:"), image);
    send<void>(view, OBJC_SEL("setUserInteractionEnabled:"), true);
    send<void>(view, OBJC_SEL("setContentMode:"), UIViewContentModeScaleAspectFit);
    send<void>(view, OBJC_SEL("setClipsToBounds:"), true);
    send<void>(view, OBJC_SEL("setTag:"), tag);
    Ref<> tap = send<Ref<>>(send<Ref<>>(objc_getClass("UITapGestureRecognizer"), OBJC_SEL("alloc")),
                            OBJC_SEL("initWithTarget:action:"), row, action);
    send<void>(tap, OBJC_SEL("setNumberOfTapsRequired:"), NSUInteger{1});
    send<void>(view, OBJC_SEL("addGestureRecognizer:"), tap);
    return view;
}

} // namespace

bool ChatProtection::unlockRowWithPin(id row, id pin) {
    if (!store::storedPinMatches(pin))
        return false;
    // Every entry of the row's name leaves the list. A list that is missing or not an array locks
    // nothing, so there is nothing to write.
    Ref<> name = rowDisplayName(row);
    Ref<> list = store::readList();
    if (!list)
        return true;
    if (name)
        send<void>(list, OBJC_SEL("removeObject:"), name);
    // The PIN was right whatever the write does; a list not saved is told after the prompt.
    if (!store::writeList(list))
        unlockNotSaved_ = row;
    return true;
}

void ChatProtection::rowUnlockDone(id row) {
    if (unlockNotSaved_.lock().get() == row) {
        unlockNotSaved_ = nullptr;
        showUnlockNotSaved(rowDisplayName(row));
        return;
    }
    showAlert("Brimolt", ns::format("%@ Chat unlocked", rowDisplayName(row)), "Done");
}

void ChatProtection::installChatRows(MethodInstaller& installer) {
    installer.replace<void()>(kEditOptionsClass, "layoutSubviews", [](auto original, id self, SEL cmd) {
        NSLog("***[Brimolt]******* LockChat");
        original(self, cmd);
        layOutEditOptions(self);
    });
    installer.replace<void()>(kChatRowClass, "layoutSubviews", [this](auto original, id self, SEL cmd) {
        original(self, cmd);
        chatRowLayout(self);
    });
    installer.add(kChatRowClass, "waLockChatAction", [this](id self, SEL) { waLockChatAction(self); });
    installer.add(kChatRowClass, "waUnlockChatAction", [this](id self, SEL) { waUnlockChatAction(self); });
    addCheckingAnswers(
        installer, kChatRowClass,
        {[this](id row, id pin) { return unlockRowWithPin(row, pin); },
         [this](id row) { rowUnlockDone(row); },
         [](id row) {
             showAlert("Brimolt", ns::format("%@ Chat didn't unlock ( Wrong Password )", rowDisplayName(row)),
                       "Done");
         }});
    installer.replace<void(BOOL)>(kChatRowClass,
                                  "setShowExitInsteadOfDelete:", [](auto original, id self, SEL cmd, BOOL) {
                                      original(self, cmd, BOOL{true});
                                  });
}

void ChatProtection::chatRowLayout(id row) {
    // The row is laid out again and again (each swipe, each change of its size): its padlocks
    // are made at the first layout and only shown or hidden after that.
    id options = askHost(row, OBJC_SEL("editOptionsView"));
    Ref<> container = send<Ref<>>(options, OBJC_SEL("viewWithTag:"), kPadlocksTag);
    if (!container) {
        container = send<Ref<>>(send<Ref<>>(objc_getClass("UIView"), OBJC_SEL("alloc")),
                                OBJC_SEL("initWithFrame:"), CGRectMake(97, 0, 52, 76));
        send<void>(container, OBJC_SEL("setTag:"), kPadlocksTag);
        send<void>(container, OBJC_SEL("setBackgroundColor:"),
                   send<Ref<>>(objc_getClass("UIColor"), OBJC_SEL("whiteColor")));
        send<void>(options, OBJC_SEL("addSubview:"), container);
        send<void>(container, OBJC_SEL("addSubview:"),
                   padlock(row, kOpenPadlockImage, OBJC_SEL("waLockChatAction"), kOpenPadlockTag));
        send<void>(container, OBJC_SEL("addSubview:"),
                   padlock(row, kClosedPadlockImage, OBJC_SEL("waUnlockChatAction"), kClosedPadlockTag));
    }

    bool locked = store::listFileExists() && store::isChatLocked(rowDisplayName(row));
    send<void>(send<Ref<>>(container, OBJC_SEL("viewWithTag:"), kOpenPadlockTag), OBJC_SEL("setHidden:"),
               locked);
    send<void>(send<Ref<>>(container, OBJC_SEL("viewWithTag:"), kClosedPadlockTag), OBJC_SEL("setHidden:"),
               !locked);
}

void ChatProtection::waLockChatAction(id row) {
    Ref<> name = rowDisplayName(row);
    if (!ns::isString(name) || ns::toStd(name).empty())
        return;
    Ref<> list = store::readList();
    if (!list) {
        // No list yet, or one that is no array: a new list holds the name, the bytes of a
        // damaged one kept aside first (left as they are when they cannot be).
        if (!store::keepDamagedListAside())
            return;
        list = ns::mutableArray({name});
    } else if (send<BOOL>(list, OBJC_SEL("containsObject:"), name)) {
        // Offers the unlock prompt; nothing is written.
        Ref<> offer = send<Ref<>>(send<Ref<>>(objc_getClass(kUnlockOfferClass), OBJC_SEL("alloc")),
                                  OBJC_SEL("initWithRow:"), row);
        unlockOffer_ = offer;
        Ref<> alert = send<Ref<>>(objc_getClass("UIAlertView"), OBJC_SEL("alloc"));
        alert = send<Ref<>>(
            alert, OBJC_SEL("initWithTitle:message:delegate:cancelButtonTitle:otherButtonTitles:"),
            ns::str("Brimolt"), ns::format("%@ Chat Locked Already Would you like to unlock it ?", name),
            offer, ns::str("YES"), static_cast<id>(nullptr));
        send<void>(alert, OBJC_SEL("show"));
        return;
    } else {
        ns::add(list, name);
    }
    if (!store::writeList(list))
        NSLog("*****Brimolt***** :: %@", ns::format("%@ Chat not locked: the list could not be saved", name));
}

void ChatProtection::waUnlockChatAction(id row) {
    retryRule.startShowing();
    showPinPrompt("Enter Password To Unlock", row, chatListScreen(), true);
}

} // namespace brimolt::chatlock
