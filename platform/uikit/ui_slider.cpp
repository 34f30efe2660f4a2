/*
 * Implements UISlider. It maps a value to a thumb centre along a travel of the bounds' width less
 * one thumb side, and maps a point back to a value. beginTracking accepts only a touch near the
 * thumb and records the value at that moment. continueTracking and endTracking both move the value
 * to the finger through track, which sends value-changed on each change while the slider is
 * continuous. For a slider that is not continuous, endTracking sends value-changed once, when the
 * final value differs from the touch-down value.
 */
#include "uikit/ui_slider.h"

#include "uikit/process_link.h"
#include "uikit/uikit_support.h"

#include <algorithm>
#include <cmath>

namespace uikit {

namespace {

// The thumb is a circle of 28 points from iOS 7 on, 23 before; the track spans the width.
double thumbSide() {
    return isIOS7() ? 28 : 23;
}

double trackHeight() {
    // This is only the height that sizeThatFits answers; the thumb's position does not use it.
    return isIOS7() ? 34 : 23;
}

// Using max(min, max) as the upper bound keeps clamp's bounds in order. The result is narrowed to
// float.
float clamped(UISliderObject* self, double v) {
    return static_cast<float>(
        std::clamp(v, static_cast<double>(self->minimumValue),
                   static_cast<double>(std::max(self->minimumValue, self->maximumValue))));
}

void setValue(UISliderObject* self, double v) {
    self->value = clamped(self, v);
}

CGPoint touchPoint(UISliderObject* self, id touch) {
    return objc::send<CGPoint>(touch, OBJC_SEL("locationInView:"), self);
}

// A value the finger moved to: kept, and told at once while the slider is continuous.
void track(UISliderObject* self, id touch, id event) {
    float before = self->value;
    // The comparison happens after clamping and narrowing to float, so a move that rounds to the
    // same value sends nothing.
    setValue(self, sliderValueAtPoint(self, touchPoint(self, touch)));
    if (self->value != before && self->continuous)
        sendControlActions(self, UIControlEventValueChanged, event);
}

} // namespace

CGPoint sliderPointForValue(UISliderObject* self, double value) {
    CGRect b = self->bounds();
    double side = thumbSide();
    double span = self->maximumValue - self->minimumValue;
    // A range of zero, or a negative one, puts the thumb at the left end.
    double share = span > 0 ? (value - self->minimumValue) / span : 0;
    // For example, width 200, side 28, range 0..1 and value 0.5 give x = 14 + 0.5 * 172 = 100. The
    // y is the middle of the height, and out-of-range values pin to the ends.
    return {b.origin.x + side / 2 + std::clamp(share, 0.0, 1.0) * std::max(0.0, b.size.width - side),
            b.origin.y + b.size.height / 2};
}

double sliderValueAtPoint(UISliderObject* self, CGPoint point) {
    CGRect b = self->bounds();
    double side = thumbSide();
    double width = std::max(0.0, b.size.width - side);
    // This is the inverse: x 100 gives (100 - 14) / 172 = 0.5. Points within half a thumb of
    // either end give that end's value.
    double share = width > 0 ? std::clamp((point.x - b.origin.x - side / 2) / width, 0.0, 1.0) : 0;
    return self->minimumValue + share * (self->maximumValue - self->minimumValue);
}

void installSliderClass(Runtime& rt) {
    ClassBuilder b(rt, "UISlider", "UIControl");
    b.native<UISliderObject>();
    b.method("value", [](UISliderObject* self, SEL) -> CGFloat { return self->value; });
    b.method("setValue:", [](UISliderObject* self, SEL, CGFloat v) { setValue(self, v); });
    b.method("setValue:animated:", [](UISliderObject* self, SEL, CGFloat v, BOOL) { setValue(self, v); });
    b.method("minimumValue", [](UISliderObject* self, SEL) -> CGFloat { return self->minimumValue; });
    b.method("setMinimumValue:", [](UISliderObject* self, SEL, CGFloat v) {
        self->minimumValue = static_cast<float>(v);
        // Raising the minimum above the maximum drags the maximum up with it. The value is then
        // re-clamped, and no action is sent.
        self->maximumValue = std::max(self->maximumValue, self->minimumValue);
        setValue(self, self->value);
    });
    b.method("maximumValue", [](UISliderObject* self, SEL) -> CGFloat { return self->maximumValue; });
    b.method("setMaximumValue:", [](UISliderObject* self, SEL, CGFloat v) {
        self->maximumValue = static_cast<float>(v);
        // Lowering the maximum below the minimum drags the minimum down with it, and the value is
        // re-clamped.
        self->minimumValue = std::min(self->minimumValue, self->maximumValue);
        setValue(self, self->value);
    });
    b.method("isContinuous", [](UISliderObject* self, SEL) -> BOOL { return self->continuous; });
    b.method("setContinuous:", [](UISliderObject* self, SEL, BOOL v) { self->continuous = v; });
    b.method("minimumTrackTintColor", [](UISliderObject* self, SEL) { return self->minimumTrackTintColor; });
    b.method("setMinimumTrackTintColor:",
             [](UISliderObject* self, SEL, id c) { self->minimumTrackTintColor = c; });
    b.method("maximumTrackTintColor", [](UISliderObject* self, SEL) { return self->maximumTrackTintColor; });
    b.method("setMaximumTrackTintColor:",
             [](UISliderObject* self, SEL, id c) { self->maximumTrackTintColor = c; });
    b.method("thumbTintColor", [](UISliderObject* self, SEL) { return self->thumbTintColor; });
    b.method("setThumbTintColor:", [](UISliderObject* self, SEL, id c) { self->thumbTintColor = c; });
    b.method("sizeThatFits:", [](UISliderObject* self, SEL, CGSize) {
        // The width stays that of the frame; only the height comes from the track.
        return CGSize{self->frame.size.width, trackHeight()};
    });
    // Tracking starts only on the thumb (with a margin a finger needs).
    b.method("beginTrackingWithTouch:withEvent:", [](UISliderObject* self, SEL, id touch, id) -> BOOL {
        CGPoint thumb = sliderPointForValue(self, self->value);
        CGPoint p = touchPoint(self, touch);
        // On iOS 7 the reach is 14 + 10 = 24, a square 48 points across centred on the thumb;
        // before iOS 7 it is 21.5.
        double reach = thumbSide() / 2 + 10;
        // This is recorded even when the touch is refused. A NO means the later tracking calls
        // that move the value do not run.
        self->valueAtTouchDown = self->value;
        return std::fabs(p.x - thumb.x) <= reach && std::fabs(p.y - thumb.y) <= reach;
    });
    b.method(
        "continueTrackingWithTouch:withEvent:", [](UISliderObject* self, SEL, id touch, id event) -> BOOL {
            track(self, touch, event);
            return YES;
        });
    b.method("endTrackingWithTouch:withEvent:", [](UISliderObject* self, SEL, id touch, id event) {
        // The final position is applied first, which may already send the continuous action. Only
        // then is the non-continuous comparison made.
        track(self, touch, event);
        if (!self->continuous && self->value != self->valueAtTouchDown)
            sendControlActions(self, UIControlEventValueChanged, event);
    });
    b.build();
}

} // namespace uikit
