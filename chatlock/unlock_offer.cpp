#include "chatlock/unlock_offer.h"

#include "runtime/class_builder.h"

namespace brimolt::chatlock {

using objc::id;
using objc::Ref;
using objc::SEL;
using objc::send;

void defineUnlockOffer() {
    objc::Runtime& rt = objc::Runtime::require();
    if (rt.getClass(kUnlockOfferClass))
        return;
    objc::ClassBuilder b(rt, kUnlockOfferClass, "NSObject");
    objc::Class cls = b.cls();
    b.ivar("_row", "@", objc::IvarOwnership::Weak);
    b.method("initWithRow:", [cls](id self, SEL, id row) -> Ref<> {
        Ref<> offer = objc::sendSuper<Ref<>>(cls, self, OBJC_SEL("init"));
        objc::object_setIvar(offer, objc::class_getInstanceVariable(cls, "_row"), row);
        return offer;
    });
    b.method("alertView:clickedButtonAtIndex:", [cls](id self, SEL, id, objc::NSInteger) {
        Ref<> row = objc::object_getIvar(self, objc::class_getInstanceVariable(cls, "_row"));
        if (objc::objc_responds(row, OBJC_SEL("waUnlockChatAction")))
            send<void>(row, OBJC_SEL("waUnlockChatAction"));
    });
    b.build();
}

} // namespace brimolt::chatlock
