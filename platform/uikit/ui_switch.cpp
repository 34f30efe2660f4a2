/*
 * Implements UISwitch with a fixed size for each iOS version. initWithFrame: and setFrame: keep
 * the given origin but replace the size before passing the frame to the superclass, so no frame
 * can resize a switch. Setting on only stores the state and sends no action. A touch that ends
 * inside the switch flips it and sends value-changed. The tintColor accessors are added here only
 * before iOS 7.
 */
#include "uikit/ui_switch.h"

#include "uikit/process_link.h"
#include "uikit/uikit_support.h"

namespace uikit {

namespace {

// A switch has its own size whatever frame it is given: 51 x 31 from iOS 7 on, 79 x 27 before.
CGSize switchSize() {
    return isIOS7() ? CGSize{51, 31} : CGSize{79, 27};
}

} // namespace

void installSwitchClass(Runtime& rt) {
    ClassBuilder b(rt, "UISwitch", "UIControl");
    b.native<UISwitchObject>();
    b.method("initWithFrame:", [](UISwitchObject* self, SEL sel, CGRect frame) {
        // For example, on iOS 7 the frame {10, 10, 200, 100} becomes {10, 10, 51, 31}.
        return objc::sendSuper<Ref<>>(classNamed("UISwitch"), self, sel, CGRect{frame.origin, switchSize()});
    });
    b.method("setFrame:", [](UISwitchObject* self, SEL sel, CGRect frame) {
        objc::sendSuper<void>(classNamed("UISwitch"), self, sel, CGRect{frame.origin, switchSize()});
    });
    // The size asked for is ignored.
    b.method("sizeThatFits:", [](UISwitchObject*, SEL, CGSize) { return switchSize(); });
    b.method("isOn", [](UISwitchObject* self, SEL) -> BOOL { return self->on; });
    b.method("setOn:", [](UISwitchObject* self, SEL, BOOL on) {
        // Going through the message means a subclass that overrides setOn:animated: also sees
        // plain setOn:.
        objc::send<void>(self, OBJC_SEL("setOn:animated:"), on, false);
    });
    // The animated flag is ignored, and no action is sent.
    b.method("setOn:animated:", [](UISwitchObject* self, SEL, BOOL on, BOOL) { self->on = on; });
    b.method("onTintColor", [](UISwitchObject* self, SEL) { return self->onTintColor; });
    b.method("setOnTintColor:", [](UISwitchObject* self, SEL, id c) { self->onTintColor = c; });
    b.method("thumbTintColor", [](UISwitchObject* self, SEL) { return self->thumbTintColor; });
    b.method("setThumbTintColor:", [](UISwitchObject* self, SEL, id c) { self->thumbTintColor = c; });
    b.method("onImage", [](UISwitchObject* self, SEL) { return self->onImage; });
    b.method("setOnImage:", [](UISwitchObject* self, SEL, id i) { self->onImage = i; });
    b.method("offImage", [](UISwitchObject* self, SEL) { return self->offImage; });
    b.method("setOffImage:", [](UISwitchObject* self, SEL, id i) { self->offImage = i; });
    if (!isIOS7()) {
        b.method("tintColor", [](UISwitchObject* self, SEL) { return self->tintColor; });
        b.method("setTintColor:", [](UISwitchObject* self, SEL, id c) { self->tintColor = c; });
    }
    // A tap that ends on the switch flips it, then reports the change and the touch up.
    b.method("endTrackingWithTouch:withEvent:", [](UISwitchObject* self, SEL, id touch, id event) {
        CGPoint p = objc::send<CGPoint>(touch, OBJC_SEL("locationInView:"), self);
        // A touch lifted outside the pointInside test neither flips the switch nor sends an event.
        // The event is passed as nil.
        if (!objc::send<bool>(self, OBJC_SEL("pointInside:withEvent:"), p, nullptr))
            return;
        // The flip comes before the action, so value-changed handlers read the new state.
        objc::send<void>(self, OBJC_SEL("setOn:animated:"), !self->on, true);
        sendControlActions(self, UIControlEventValueChanged, event);
    });
    b.build();
}

} // namespace uikit
