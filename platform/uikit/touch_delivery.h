#pragma once
// Delivering a finger's tap or swipe to a window, as the platform does:
//   1. the window hit-tests the point (hitTest:withEvent:, through the runtime, so hidden views,
//      views with user interaction off and nearly transparent ones are passed over);
//   2. the hit view gets touchesBegan:withEvent:;
//   3. gesture recognizers of the hit view and its superviews that fit the gesture get it, the
//      innermost first, and the first that recognises wins; a control's own touch handling
//      takes precedence over tap recognizers of its superviews (from iOS 6 on);
//   4. the hit view gets touchesEnded:withEvent: — or touchesCancelled:withEvent: when a
//      recognizer that cancels touches in view recognised (a swipe always ends that way).
// Controls turn began/ended into their control events (touch down, touch up inside); table
// cells select their row; responders that do not handle touches pass them up the chain.
#include "runtime/runtime.h"
#include "uikit/geometry.h"

#include <functional>

namespace uikit {

struct UIWindowObject;

struct TouchOutcome {
    objc::Ref<> hitView;    // nil when the point hit nothing
    objc::Ref<> recognizer; // the gesture recognizer that recognised, if any
};

// Told the hit view (nil for none) before any of the touch is delivered, so a caller learns where
// the finger landed even when the delivery ends the process.
using HitObserver = std::function<void(objc::id hitView)>;

TouchOutcome tapInWindow(UIWindowObject* window, CGPoint pointInWindow, const HitObserver& onHit = {});
// A finger that goes down at `from`, moves to `to` in `steps` even moves (touchesMoved:withEvent:
// to the view it went down on, each with the touch's new location) and lifts there. No gesture
// recognizer takes a drag here.
TouchOutcome dragInWindow(UIWindowObject* window, CGPoint from, CGPoint to, int steps);
TouchOutcome swipeInWindow(UIWindowObject* window, CGPoint pointInWindow, objc::NSUInteger direction,
                           const HitObserver& onHit = {});

} // namespace uikit
