/*
 * Defines BRTPhoto at run time. An item keeps one image in two slots: the image it was made with
 * and the image it shows. It also has a caption slot that no method sets. Making an item fills
 * both image slots, so its image counts as loaded from the start. Loading copies the first slot
 * into the second again and posts the loading-ended notification, and unloading leaves both slots
 * alone.
 */
#include "components/photo.h"

#include "common/suite.h"

namespace brimolt::components {

namespace {
constexpr const char* kImage = "_image";
constexpr const char* kUnderlyingImage = "_underlyingImage";
constexpr const char* kCaption = "_caption";
} // namespace

void definePhotoClass(Runtime& rt) {
    // The class is defined once per runtime: a later call finds it and returns, keeping the first
    // definition.
    if (rt.getClass("BRTPhoto"))
        return;
    ClassBuilder b(rt, "BRTPhoto", "NSObject");
    Class cls = b.cls();
    b.ivar(kImage);
    b.ivar(kUnderlyingImage);
    b.ivar(kCaption);

    // Sent to self, so calling it on a subclass makes an instance of that subclass.
    b.classMethod("photoWithImage:", [](id self, SEL, id image) -> Ref<> {
        return send<Ref<>>(send<Ref<>>(self, OBJC_SEL("alloc")), OBJC_SEL("initWithImage:"), image);
    });
    b.method("initWithImage:", [cls](id self, SEL, id image) -> Ref<> {
        Ref<> photo = sendSuper<Ref<>>(cls, self, OBJC_SEL("init"));
        MSHookIvar<id>(photo, kImage) = image;
        // Both slots get the same image, so underlyingImage answers at once, even before any load.
        MSHookIvar<id>(photo, kUnderlyingImage) = image;
        return photo;
    });
    b.method("underlyingImage", [](id self, SEL) -> Ref<> { return MSHookIvar<id>(self, kUnderlyingImage); });
    // Nothing here writes _caption, so this answers the zero-filled ivar, nil.
    b.method("caption", [](id self, SEL) -> Ref<> { return MSHookIvar<id>(self, kCaption); });
    // An item made from an image has nothing further to fetch: loading puts the image in
    // place again and tells whoever waits for it.
    b.method("loadUnderlyingImageAndNotify", [](id self, SEL) {
        MSHookIvar<id>(self, kUnderlyingImage) = MSHookIvar<id>(self, kImage);
        Ref<> center = send<Ref<>>(objc_getClass("NSNotificationCenter"), OBJC_SEL("defaultCenter"));
        send<void>(center, OBJC_SEL("postNotificationName:object:"), ns::str(kPhotoLoadingDidEndNotification),
                   self);
    });
    // Unloading keeps the shown image; a later load would copy the same image over it anyway.
    b.method("unloadUnderlyingImage", [](id, SEL) {});
    b.build();
}

} // namespace brimolt::components
