/*
 * Simulates one finger on a window. deliver hit-tests the point through the runtime, reports the
 * hit to the observer and begins a touch on the hit view. It then offers the gesture to
 * recognizers from the hit view outwards and ends or cancels the touch. dragInWindow uses the same
 * hit test and begin step but sends moves instead of consulting recognizers. beginTouch builds the
 * single UITouch and UIEvent that every later message for that finger reuses, so phase and
 * location changes are made on that same touch object.
 */
#include "uikit/touch_delivery.h"

#include "uikit/foundation_additions.h"
#include "uikit/process_link.h"
#include "uikit/ui_gesture_recognizer.h"
#include "uikit/ui_touch.h"
#include "uikit/ui_view.h"
#include "uikit/ui_window.h"
#include "uikit/uikit_support.h"

namespace uikit {

namespace {

enum class Gesture { Tap, Swipe };

// Only enabled one-finger recognizers qualify. A tap recognizer needs exactly one tap, a swipe
// recognizer needs any overlap between its direction mask and the requested one, and every other
// recognizer kind is refused.
bool fits(id recognizer, Gesture gesture, NSUInteger direction) {
    auto* g = objc::native_cast<UIGestureRecognizerObject>(recognizer);
    if (!g || !g->enabled || g->numberOfTouchesRequired != 1)
        return false;
    switch (gestureKind(recognizer)) {
    case GestureKind::Tap:
        return gesture == Gesture::Tap && g->numberOfTapsRequired == 1;
    case GestureKind::Swipe:
        return gesture == Gesture::Swipe && (g->direction & direction) != 0;
    default:
        return false;
    }
}

struct BegunTouch {
    Ref<UITouchObject> touch;
    Ref<UIEventObject> event;
};

// One finger put down on `hit` at a point of the window: the touch, its event, and
// touchesBegan:withEvent: sent to the view.
BegunTouch beginTouch(UIWindowObject* window, UIViewObject* hit, CGPoint point) {
    Ref<UITouchObject> touch = instantiate<UITouchObject>(classNamed("UITouch"));
    touch->view = hit;
    touch->window = window;
    touch->locationInWindow = point;
    touch->timestamp = deviceNow();
    Ref<UIEventObject> event = instantiate<UIEventObject>(classNamed("UIEvent"));
    event->touches = makeSet({Ref<>(touch.get())});
    event->timestamp = touch->timestamp;
    objc::send<void>(hit, OBJC_SEL("touchesBegan:withEvent:"), event->touches.get(), event.get());
    return {std::move(touch), std::move(event)};
}

TouchOutcome deliver(UIWindowObject* window, CGPoint point, Gesture gesture, NSUInteger direction,
                     const HitObserver& onHit) {
    TouchOutcome outcome;
    if (!window)
        return outcome;
    // Holds a reference to the window while the messages below run, in case they drop the others.
    Ref<> keepWindow(window);
    outcome.hitView = objc::send<Ref<>>(window, OBJC_SEL("hitTest:withEvent:"), point, nullptr);
    // Called before any touch message, with nil when nothing was hit.
    if (onHit)
        onHit(outcome.hitView.get());
    auto* hit = asView(outcome.hitView.get());
    if (!hit)
        return outcome;

    const auto [touch, event] = beginTouch(window, hit, point);

    bool hitIsControl = isKindOf(hit, "UIControl");
    // A swipe starts out cancelled, so the hit view gets touchesCancelled: for it whether or not a
    // recognizer wins.
    bool cancel = gesture == Gesture::Swipe;
    for (UIViewObject* v = hit; v && !outcome.recognizer; v = v->superview) {
        // The recognizer list is copied so that a handler changing it does not disturb the loop;
        // the outer loop stops at the first view whose recognizer wins.
        std::vector<Ref<>> recognizers = v->gestureRecognizers;
        for (const Ref<>& r : recognizers) {
            if (!fits(r, gesture, direction))
                continue;
            // When a control is hit, tap recognizers on its superviews are skipped; only those on
            // the control itself compete.
            if (gesture == Gesture::Tap && hitIsControl && v != hit)
                continue;
            // The recognizer gets the point in v's own coordinates. The first one that returns
            // true ends both loops.
            if (recognizeGesture(r, convertPoint(window, point, v))) {
                outcome.recognizer = r;
                if (objc::native_cast<UIGestureRecognizerObject>(r.get())->cancelsTouchesInView)
                    cancel = true;
                break;
            }
        }
    }
    // The phase is set before the message, so the view sees the touch's final phase.
    touch->phase = cancel ? UITouchPhaseCancelled : UITouchPhaseEnded;
    objc::send<void>(hit,
                     cancel ? OBJC_SEL("touchesCancelled:withEvent:") : OBJC_SEL("touchesEnded:withEvent:"),
                     event->touches.get(), event.get());
    return outcome;
}

} // namespace

TouchOutcome tapInWindow(UIWindowObject* window, CGPoint pointInWindow, const HitObserver& onHit) {
    return deliver(window, pointInWindow, Gesture::Tap, 0, onHit);
}

// Uses no observer and no recognizers. With steps 4 from (0,0) to (100,0), the moves report x 25,
// 50, 75 and 100, then touchesEnded arrives at (100,0). A steps value of 0 or less sends no moves.
TouchOutcome dragInWindow(UIWindowObject* window, CGPoint from, CGPoint to, int steps) {
    TouchOutcome outcome;
    if (!window)
        return outcome;
    Ref<> keepWindow(window);
    outcome.hitView = objc::send<Ref<>>(window, OBJC_SEL("hitTest:withEvent:"), from, nullptr);
    auto* hit = asView(outcome.hitView.get());
    if (!hit)
        return outcome;
    const auto [touch, event] = beginTouch(window, hit, from);
    for (int i = 1; i <= steps; ++i) {
        double t = static_cast<double>(i) / steps;
        touch->locationInWindow = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
        touch->phase = UITouchPhaseMoved;
        objc::send<void>(hit, OBJC_SEL("touchesMoved:withEvent:"), event->touches.get(), event.get());
    }
    touch->locationInWindow = to;
    touch->phase = UITouchPhaseEnded;
    objc::send<void>(hit, OBJC_SEL("touchesEnded:withEvent:"), event->touches.get(), event.get());
    return outcome;
}

TouchOutcome swipeInWindow(UIWindowObject* window, CGPoint pointInWindow, NSUInteger direction,
                           const HitObserver& onHit) {
    return deliver(window, pointInWindow, Gesture::Swipe, direction, onHit);
}

} // namespace uikit
