#pragma once
// UIGestureRecognizer with target-action, and the tap and swipe recognizers. A touch handed
// to a recognizer (UIKit's touch delivery, automation) makes it recognise: its state becomes
// Ended (Recognized) and every target is sent its action, with the recognizer as argument
// when the action takes one.
#include "runtime/runtime.h"

#include <vector>

namespace uikit {

struct UIGestureRecognizerObject : objc::Object {
    struct TargetAction {
        objc::Weak<> target; // not owned
        objc::SEL action;
    };
    std::vector<TargetAction> targets;
    objc::Weak<> view;     // the view it is attached to
    objc::Weak<> delegate; // not owned
    bool enabled = true;
    bool cancelsTouchesInView = true;
    objc::NSInteger state = 0; // UIGestureRecognizerStatePossible
    objc::CGPoint location{};  // of the last touch, in the view's coordinates
    objc::NSUInteger numberOfTapsRequired = 1;
    objc::NSUInteger numberOfTouchesRequired = 1;
    objc::NSUInteger direction = 1; // swipe: UISwipeGestureRecognizerDirectionRight
};

enum class GestureKind { Tap, Swipe, Other };
GestureKind gestureKind(objc::id recognizer);

// Hands a recognised gesture at `location` (in the view's coordinates) to the recognizer: asks
// its delegate gestureRecognizerShouldBegin:, then sends the actions. False when it is
// disabled or its delegate refused.
bool recognizeGesture(objc::id recognizer, objc::CGPoint location);

void installGestureRecognizerClasses(objc::Runtime& rt);

} // namespace uikit
