// The suite's Mail and Message share-sheet activities and their items. The two are twins that
// differ only in the rows of kKinds below: each item carries a selection handler that fills the
// system composer; the activity is offered when the device can send and an item of its own
// class is among the sheet's items, makes the composer, lets the (last) item's handler fill
// it, and reports the composer's outcome with activityDidFinish:.
#include "musicapp/music_app.h"

#include "common/suite.h"
#include "messageui/constants.h"

#include <array>

namespace brimolt::musicapp {

namespace {

struct ComposerActivityKind {
    const char* activityClass;
    const char* itemClass;
    const char* handlerGetter; // the item's block property
    const char* handlerSetter;
    const char* itemFactory; // the item's class method
    const char* itemIvar;    // the activity's prepared item
    const char* itemGetter;
    const char* itemSetter;
    const char* titleKey;
    const char* imageFile;
    const char* composerClass;
    const char* canSend; // the composer class's capability test
    const char* setDelegate;
    bool keepsComposer;   // in mailController, not owned
    NSInteger sentResult; // the one result counted as success
};

constexpr std::array<ComposerActivityKind, 2> kKinds{{
    {"QMMailActivity", "QMMailActivityItem", "onMailActivitySelected",
     "setOnMailActivitySelected:", "mailActivityItemWithSelectionHandler:", "_activityItem", "activityItem",
     "setActivityItem:", "Mail", "mailActivity.png", "MFMailComposeViewController", "canSendMail",
     "setMailComposeDelegate:", true, messageui::MFMailComposeResultSent},
    {"QMTextActivity", "QMTextActivityItem", "onTextActivitySelected", "setOnTextActivitySelected:",
     "textActivityItemWithSelectionHandler:", "_textActivityItem", "textActivityItem",
     "setTextActivityItem:", "Message", "textActivity.png", "MFMessageComposeViewController", "canSendText",
     "setMessageComposeDelegate:", false, messageui::MessageComposeResultSent},
}};

bool isItemOf(id item, const ComposerActivityKind& kind) {
    return item && send<BOOL>(item, OBJC_SEL("isKindOfClass:"), objc_getClass(kind.itemClass));
}

void installItemClass(Runtime& rt, const ComposerActivityKind& kind) {
    ClassBuilder b(rt, kind.itemClass, "NSObject");
    b.ivar("_handler");
    b.method(kind.handlerGetter, [](id self, SEL) -> Ref<> { return MSHookIvar<id>(self, "_handler"); });
    b.method(kind.handlerSetter, [](id self, SEL, id block) {
        Ref<> copy = block ? send<Ref<>>(block, OBJC_SEL("copy")) : nullptr;
        MSHookIvar<id>(self, "_handler") = copy.get();
    });
    const char* setter = kind.handlerSetter;
    b.classMethod(kind.itemFactory, [setter](id cls, SEL, id block) {
        Ref<> item = send<Ref<>>(send<Ref<>>(cls, OBJC_SEL("alloc")), OBJC_SEL("init"));
        send<void>(item, sel_registerName(setter), block);
        return item;
    });
    b.build();
}

void installActivityClass(Runtime& rt, const ComposerActivityKind& kind) {
    ClassBuilder b(rt, kind.activityClass, "UIActivity");
    b.ivar(kind.itemIvar);
    if (kind.keepsComposer)
        b.ivar("_mailController", "@", IvarOwnership::Weak);
    const ComposerActivityKind* k = &kind;

    b.method(kind.itemGetter, [k](id self, SEL) -> Ref<> { return MSHookIvar<id>(self, k->itemIvar); });
    b.method(kind.itemSetter, [k](id self, SEL, id item) { MSHookIvar<id>(self, k->itemIvar) = item; });
    if (kind.keepsComposer) {
        b.method("mailController",
                 [](id self, SEL) -> Ref<> { return MSHookIvar<id>(self, "_mailController"); });
        b.method("setMailController:",
                 [](id self, SEL, id c) { MSHookIvar<id>(self, "_mailController") = c; });
    }
    b.method("activityType", [](id self, SEL) { return ns::str(object_getClassName(self)); });
    b.method("activityTitle", [k](id, SEL) {
        Ref<> bundle = send<Ref<>>(objc_getClass("NSBundle"), OBJC_SEL("mainBundle"));
        return send<Ref<>>(bundle, OBJC_SEL("localizedStringForKey:value:table:"), ns::str(k->titleKey).get(),
                           ns::str("").get(), nullptr);
    });
    b.method("activityImage", [k](id, SEL) {
        return send<Ref<>>(objc_getClass("UIImage"), OBJC_SEL("imageWithContentsOfFile:"),
                           ns::str(std::string(kResourceFolder) + k->imageFile).get());
    });
    b.method("canPerformWithActivityItems:", [k](id, SEL, id items) -> BOOL {
        if (!send<BOOL>(objc_getClass(k->composerClass), sel_registerName(k->canSend)))
            return false;
        for (const Ref<>& item : ns::items(items))
            if (isItemOf(item, *k))
                return true;
        return false;
    });
    // The last item of the activity's own class is the one kept.
    b.method("prepareWithActivityItems:", [k](id self, SEL, id items) {
        for (const Ref<>& item : ns::items(items))
            if (isItemOf(item, *k))
                send<void>(self, sel_registerName(k->itemSetter), item.get());
    });
    b.method("activityViewController", [k](id self, SEL) {
        Ref<> composer = allocInit(k->composerClass);
        Ref<> item = send<Ref<>>(self, sel_registerName(k->itemGetter));
        Ref<> handler = send<Ref<>>(item, sel_registerName(k->handlerGetter));
        if (handler)
            block_call<void>(handler, composer.get());
        send<void>(composer, sel_registerName(k->setDelegate), self);
        if (k->keepsComposer)
            send<void>(self, OBJC_SEL("setMailController:"), composer.get());
        return composer;
    });
    if (kind.keepsComposer) {
        b.method(
            "mailComposeController:didFinishWithResult:error:", [k](id self, SEL, id, NSInteger result, id) {
                Ref<> keep(self);
                send<void>(self, OBJC_SEL("activityDidFinish:"), result == k->sentResult);
                Ref<> composer = send<Ref<>>(self, OBJC_SEL("mailController"));
                Ref<> presenter = send<Ref<>>(composer, OBJC_SEL("presentingViewController"));
                send<void>(presenter, OBJC_SEL("dismissViewControllerAnimated:completion:"), true, nullptr);
            });
    } else {
        b.method("messageComposeViewController:didFinishWithResult:",
                 [k](id self, SEL, id, NSInteger result) {
                     send<void>(self, OBJC_SEL("activityDidFinish:"), result == k->sentResult);
                 });
    }
    b.build();
}

} // namespace

void installComposerActivityClasses(Runtime& rt) {
    for (const ComposerActivityKind& kind : kKinds) {
        installItemClass(rt, kind);
        installActivityClass(rt, kind);
    }
}

} // namespace brimolt::musicapp
