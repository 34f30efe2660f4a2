/*
 * Registers UIImageView as a UIView subclass holding an image, a highlighted image and a
 * highlighted flag. initWithFrame: runs UIView's initializer and then turns off user interaction
 * and opacity; the image initializers chain into it, so every initializer gets those defaults.
 * Sizes come from the image's own size message, and the animation methods do nothing.
 */
#include "uikit/ui_image_view.h"

#include "uikit/uikit_support.h"

namespace uikit {

namespace {

CGSize imageSize(id image) {
    // A nil image gives a zero size without sending any message.
    return image ? objc::send<CGSize>(image, OBJC_SEL("size")) : CGSize{};
}

} // namespace

void installImageViewClass(Runtime& rt) {
    ClassBuilder b(rt, "UIImageView", "UIView");
    b.native<UIImageViewObject>();
    b.method("initWithFrame:", [](UIImageViewObject* self, SEL sel, CGRect frame) {
        Ref<> me = objc::sendSuper<Ref<>>(classNamed("UIImageView"), self, sel, frame);
        self->userInteractionEnabled = false;
        self->opaque = false;
        return me;
    });
    // Takes the image's size, at the origin.
    b.method("initWithImage:", [](UIImageViewObject* self, SEL, id image) {
        // Goes through initWithFrame: rather than the superclass directly, so the defaults set
        // there also apply here; a nil image gives a zero frame.
        Ref<> me = objc::send<Ref<>>(self, OBJC_SEL("initWithFrame:"), CGRect{{0, 0}, imageSize(image)});
        self->image = image;
        return me;
    });
    b.method("initWithImage:highlightedImage:", [](UIImageViewObject* self, SEL, id image, id highlighted) {
        Ref<> me = objc::send<Ref<>>(self, OBJC_SEL("initWithImage:"), image);
        self->highlightedImage = highlighted;
        return me;
    });
    b.method("image", [](UIImageViewObject* self, SEL) { return self->image; });
    b.method("setImage:", [](UIImageViewObject* self, SEL, id image) { self->image = image; });
    b.method("highlightedImage", [](UIImageViewObject* self, SEL) { return self->highlightedImage; });
    b.method("setHighlightedImage:",
             [](UIImageViewObject* self, SEL, id image) { self->highlightedImage = image; });
    b.method("isHighlighted", [](UIImageViewObject* self, SEL) -> BOOL { return self->highlighted; });
    b.method("setHighlighted:", [](UIImageViewObject* self, SEL, BOOL v) { self->highlighted = v; });
    // Ignores the offered size and answers the image's size.
    b.method("sizeThatFits:", [](UIImageViewObject* self, SEL, CGSize) { return imageSize(self->image); });
    b.method("startAnimating", [](UIImageViewObject*, SEL) {});
    b.method("stopAnimating", [](UIImageViewObject*, SEL) {});
    // Never animating, since startAnimating does nothing.
    b.method("isAnimating", [](UIImageViewObject*, SEL) -> BOOL { return NO; });
    b.build();
}

} // namespace uikit
