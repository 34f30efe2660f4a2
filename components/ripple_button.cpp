#include "components/ripple_button.h"

#include "common/suite.h"

#include <algorithm>
#include <memory>

namespace brimolt::components {

namespace {

constexpr const char* kClassName = "RippleButton";
constexpr CGFloat kDefaultCornerRadius = 1.5;
constexpr CGFloat kStartDiameter = 5;
constexpr double kGrowSeconds = 0.3;
constexpr double kFadeSeconds = 0.4;

constexpr const char* kTapCircleColor = "_tapCircleColor";
constexpr const char* kTapCircleDiameter = "_tapCircleDiameter";
constexpr const char* kRippleFromTapLocation = "_rippleFromTapLocation";
constexpr const char* kRippleBeyondBounds = "_rippleBeyondBounds";
constexpr const char* kCornerRadius = "_cornerRadius";
constexpr const char* kRaised = "_raised";
// A block that lets the ripple of the touch in progress fade; nil when no touch is down.
constexpr const char* kReleaseRipple = "_releaseRipple";

// One tap circle: it grows from the touch, and fades out once it has grown and the touch
// has ended, then leaves the button.
struct Ripple {
    Weak<> container; // the view holding the circle, clipped to the button or not
    Weak<> circle;
    bool grown = false;
    bool released = false;
    bool fading = false;
};

void fadeWhenDone(const std::shared_ptr<Ripple>& ripple) {
    if (!ripple->grown || !ripple->released || ripple->fading)
        return;
    ripple->fading = true;
    Ref<> circle = ripple->circle.lock();
    ui::animate(
        kFadeSeconds, [circle] { ui::setAlpha(circle, 0); },
        [ripple] {
            if (Ref<> container = ripple->container.lock())
                ui::removeFromSuperview(container);
        });
}

// The diameter the circle grows to: the set one, or the larger of width and height.
CGFloat tapCircleDiameter(id button) {
    CGFloat diameter = MSHookIvar<CGFloat>(button, kTapCircleDiameter);
    if (diameter >= 0)
        return diameter;
    CGRect bounds = ui::boundsOf(button);
    return std::max(bounds.size.width, bounds.size.height);
}

void applyCornerRadius(id button) {
    send<void>(ui::layerOf(button), OBJC_SEL("setCornerRadius:"), MSHookIvar<CGFloat>(button, kCornerRadius));
}

// A raised button casts a shadow below it; a flat one casts none.
void applyRaisedLook(id button) {
    Ref<> layer = ui::layerOf(button);
    bool raised = MSHookIvar<BOOL>(button, kRaised);
    send<void>(layer, OBJC_SEL("setShadowColor:"), ui::namedColor("blackColor"));
    send<void>(layer, OBJC_SEL("setShadowOffset:"), CGSizeMake(0, raised ? 2 : 0));
    send<void>(layer, OBJC_SEL("setShadowRadius:"), CGFloat(raised ? 2 : 0));
    send<void>(layer, OBJC_SEL("setShadowOpacity:"), CGFloat(raised ? 0.5 : 0));
}

void releaseRipple(id button) {
    Ref<> release = MSHookIvar<id>(button, kReleaseRipple);
    MSHookIvar<id>(button, kReleaseRipple) = nullptr;
    if (release)
        block_call<void>(release);
}

// Grows a new tap circle from `touch` (the button's coordinates) or from the centre.
void startRipple(id button, CGPoint touch) {
    releaseRipple(button); // an earlier circle still showing fades now

    CGRect bounds = ui::boundsOf(button);
    CGPoint origin = MSHookIvar<BOOL>(button, kRippleFromTapLocation) ? touch : ui::centerOf(bounds);
    CGFloat diameter = tapCircleDiameter(button);
    CGFloat start = std::min(kStartDiameter, diameter);

    Ref<> container = ui::makeView("UIView", bounds);
    ui::setUserInteractionEnabled(container, false);
    ui::setBackgroundColor(container, ui::namedColor("clearColor"));
    ui::setClipsToBounds(container, !MSHookIvar<BOOL>(button, kRippleBeyondBounds));
    send<void>(ui::layerOf(container), OBJC_SEL("setCornerRadius:"),
               MSHookIvar<CGFloat>(button, kCornerRadius));

    Ref<> circle =
        ui::makeView("UIView", CGRectMake(origin.x - start / 2, origin.y - start / 2, start, start));
    ui::setUserInteractionEnabled(circle, false);
    ui::setBackgroundColor(circle, MSHookIvar<id>(button, kTapCircleColor));
    send<void>(ui::layerOf(circle), OBJC_SEL("setCornerRadius:"), start / 2);
    ui::addSubview(container, circle);
    // Beneath the title and image, above the background.
    ui::insertSubview(button, container, 0);

    auto ripple = std::make_shared<Ripple>();
    ripple->container = container.get();
    ripple->circle = circle.get();
    MSHookIvar<id>(button, kReleaseRipple) = block_make([ripple] {
        ripple->released = true;
        fadeWhenDone(ripple);
    });
    ui::animate(
        kGrowSeconds,
        [circle, origin, diameter] {
            ui::setFrame(circle,
                         CGRectMake(origin.x - diameter / 2, origin.y - diameter / 2, diameter, diameter));
            send<void>(ui::layerOf(circle), OBJC_SEL("setCornerRadius:"), diameter / 2);
        },
        [ripple] {
            ripple->grown = true;
            fadeWhenDone(ripple);
        });
}

// Where the touch of a set of touches is, in the button's coordinates; the centre when the
// set holds none.
CGPoint touchLocation(id button, id touches) {
    Ref<> touch = send<Ref<>>(touches, OBJC_SEL("anyObject"));
    if (!touch)
        return ui::centerOf(ui::boundsOf(button));
    return send<CGPoint>(touch, OBJC_SEL("locationInView:"), button);
}

void setDefaults(id button) {
    MSHookIvar<CGFloat>(button, kCornerRadius) = kDefaultCornerRadius;
    MSHookIvar<CGFloat>(button, kTapCircleDiameter) = -1;
    MSHookIvar<BOOL>(button, kRippleFromTapLocation) = true;
    MSHookIvar<BOOL>(button, kRippleBeyondBounds) = false;
    MSHookIvar<id>(button, kTapCircleColor) = ui::color(1, 1, 1, 0.5);
    applyCornerRadius(button);
    applyRaisedLook(button);
}

} // namespace

void defineRippleButton() {
    Runtime& rt = Runtime::require();
    if (rt.getClass(kClassName))
        return;

    ClassBuilder b(rt, kClassName, "UIButton");
    Class cls = b.cls();
    b.ivar(kTapCircleColor);
    b.ivar<CGFloat>(kTapCircleDiameter);
    b.ivar<BOOL>(kRippleFromTapLocation);
    b.ivar<BOOL>(kRippleBeyondBounds);
    b.ivar<CGFloat>(kCornerRadius);
    b.ivar<BOOL>(kRaised);
    b.ivar(kReleaseRipple);

    b.method("initWithFrame:", [cls](id self, SEL cmd, CGRect frame) -> Ref<> {
        Ref<> button = sendSuper<Ref<>>(cls, self, cmd, frame);
        if (button)
            setDefaults(button);
        return button;
    });
    b.method("initWithFrame:raised:", [](id self, SEL, CGRect frame, BOOL raised) -> Ref<> {
        Ref<> button = send<Ref<>>(self, OBJC_SEL("initWithFrame:"), frame);
        send<void>(button, OBJC_SEL("setRaised:"), raised);
        return button;
    });

    b.method("isRaised", [](id self, SEL) -> BOOL { return MSHookIvar<BOOL>(self, kRaised); });
    b.method("setRaised:", [](id self, SEL, BOOL raised) {
        MSHookIvar<BOOL>(self, kRaised) = raised;
        applyRaisedLook(self);
    });
    b.method("tapCircleColor", [](id self, SEL) -> Ref<> { return MSHookIvar<id>(self, kTapCircleColor); });
    b.method("setTapCircleColor:",
             [](id self, SEL, id color) { MSHookIvar<id>(self, kTapCircleColor) = color; });
    b.method("tapCircleDiameter",
             [](id self, SEL) -> CGFloat { return MSHookIvar<CGFloat>(self, kTapCircleDiameter); });
    b.method("setTapCircleDiameter:", [](id self, SEL, CGFloat diameter) {
        MSHookIvar<CGFloat>(self, kTapCircleDiameter) = diameter;
    });
    b.method("rippleFromTapLocation",
             [](id self, SEL) -> BOOL { return MSHookIvar<BOOL>(self, kRippleFromTapLocation); });
    b.method("setRippleFromTapLocation:",
             [](id self, SEL, BOOL on) { MSHookIvar<BOOL>(self, kRippleFromTapLocation) = on; });
    b.method("rippleBeyondBounds",
             [](id self, SEL) -> BOOL { return MSHookIvar<BOOL>(self, kRippleBeyondBounds); });
    b.method("setRippleBeyondBounds:",
             [](id self, SEL, BOOL on) { MSHookIvar<BOOL>(self, kRippleBeyondBounds) = on; });
    b.method("cornerRadius",
             [](id self, SEL) -> CGFloat { return MSHookIvar<CGFloat>(self, kCornerRadius); });
    b.method("setCornerRadius:", [](id self, SEL, CGFloat radius) {
        MSHookIvar<CGFloat>(self, kCornerRadius) = radius;
        applyCornerRadius(self);
    });

    // An action that its target does not answer is dropped, so a tap on such a button does
    // nothing rather than end the app.
    b.method("sendAction:to:forEvent:", [cls](id self, SEL cmd, SEL action, id target, id event) {
        if (target && !objc_responds(target, action))
            return;
        sendSuper<void>(cls, self, cmd, action, target, event);
    });

    // Touches: the circle grows from the touch; UIButton's own tracking (highlight, the
    // target-action of its control events) goes on beneath.
    b.method("touchesBegan:withEvent:", [cls](id self, SEL cmd, id touches, id event) {
        startRipple(self, touchLocation(self, touches));
        sendSuper<void>(cls, self, cmd, touches, event);
    });
    b.method("touchesEnded:withEvent:", [cls](id self, SEL cmd, id touches, id event) {
        releaseRipple(self);
        sendSuper<void>(cls, self, cmd, touches, event);
    });
    b.method("touchesCancelled:withEvent:", [cls](id self, SEL cmd, id touches, id event) {
        releaseRipple(self);
        sendSuper<void>(cls, self, cmd, touches, event);
    });
    b.build();
}

} // namespace brimolt::components
