#pragma once
// UITouch and UIEvent: one finger's touch with its view, window and location, and the event
// that carries it to touchesBegan:withEvent: and friends.
#include "runtime/runtime.h"
#include "uikit/geometry.h"

namespace uikit {

struct UITouchObject : objc::Object {
    objc::Weak<> view;
    objc::Weak<> window;
    CGPoint locationInWindow{};
    objc::NSInteger phase = 0; // UITouchPhaseBegan
    objc::NSUInteger tapCount = 1;
    double timestamp = 0;
};

struct UIEventObject : objc::Object {
    objc::Ref<> touches; // NSSet of UITouch
    double timestamp = 0;
};

inline constexpr objc::NSInteger UITouchPhaseBegan = 0;
inline constexpr objc::NSInteger UITouchPhaseMoved = 1;
inline constexpr objc::NSInteger UITouchPhaseStationary = 2;
inline constexpr objc::NSInteger UITouchPhaseEnded = 3;
inline constexpr objc::NSInteger UITouchPhaseCancelled = 4;

void installTouchClasses(objc::Runtime& rt);

} // namespace uikit
