#include "components/photo.h"

#include "components/instance_variables.h"
#include "foundation/ns.h"
#include "runtime/class_builder.h"

namespace brimolt::components {

using objc::id;
using objc::Ref;
using objc::SEL;
using objc::send;

namespace {
constexpr const char* kImage = "_image";
constexpr const char* kUnderlyingImage = "_underlyingImage";
constexpr const char* kCaption = "_caption";
} // namespace

void definePhotoClass(objc::Runtime& rt) {
    if (rt.getClass("BRTPhoto"))
        return;
    objc::ClassBuilder b(rt, "BRTPhoto", "NSObject");
    objc::Class cls = b.cls();
    declareObject(b, kImage);
    declareObject(b, kUnderlyingImage);
    declareObject(b, kCaption);

    b.classMethod("photoWithImage:", [](id self, SEL, id image) -> Ref<> {
        return send<Ref<>>(send<Ref<>>(self, OBJC_SEL("alloc")), OBJC_SEL("initWithImage:"), image);
    });
    b.method("initWithImage:", [cls](id self, SEL, id image) -> Ref<> {
        Ref<> photo = objc::sendSuper<Ref<>>(cls, self, OBJC_SEL("init"));
        setObjectIvar(photo, kImage, image);
        setObjectIvar(photo, kUnderlyingImage, image);
        return photo;
    });
    b.method("underlyingImage", [](id self, SEL) { return objectIvar(self, kUnderlyingImage); });
    b.method("caption", [](id self, SEL) { return objectIvar(self, kCaption); });
    // An item made from an image has nothing further to fetch: loading puts the image in
    // place again and tells whoever waits for it.
    b.method("loadUnderlyingImageAndNotify", [](id self, SEL) {
        setObjectIvar(self, kUnderlyingImage, objectIvar(self, kImage));
        Ref<> center = send<Ref<>>(objc::objc_getClass("NSNotificationCenter"), OBJC_SEL("defaultCenter"));
        send<void>(center, OBJC_SEL("postNotificationName:object:"), ns::str(kPhotoLoadingDidEndNotification),
                   self);
    });
    b.method("unloadUnderlyingImage", [](id, SEL) {});
    b.build();
}

} // namespace brimolt::components
