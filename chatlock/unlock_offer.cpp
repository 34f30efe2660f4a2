/*
 * Defines an alert delegate once per runtime. It holds a chat row weakly and, when the alert
 * answers, asks that row to run its unlock action if it responds to it.
 */
#include "chatlock/unlock_offer.h"

#include "common/suite.h"

namespace brimolt::chatlock {

void defineUnlockOffer() {
    Runtime& rt = Runtime::require();
    if (rt.getClass(kUnlockOfferClass))
        return;
    ClassBuilder b(rt, kUnlockOfferClass, "NSObject");
    Class cls = b.cls();
    b.ivar("_row", "@", IvarOwnership::Weak);
    b.method("initWithRow:", [cls](id self, SEL, id row) -> Ref<> {
        Ref<> offer = sendSuper<Ref<>>(cls, self, OBJC_SEL("init"));
        // The ivar is set on the object that the superclass's init returned, which need not be
        // self.
        MSHookIvar<id>(offer, "_row") = row;
        return offer;
    });
    // The button index is not read, so any button of the alert asks the row.
    b.method("alertView:clickedButtonAtIndex:", [](id self, SEL, id, NSInteger) {
        Ref<> row = MSHookIvar<id>(self, "_row");
        if (objc_responds(row, OBJC_SEL("waUnlockChatAction")))
            send<void>(row, OBJC_SEL("waUnlockChatAction"));
    });
    b.build();
}

} // namespace brimolt::chatlock
