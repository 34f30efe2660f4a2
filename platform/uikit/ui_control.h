#pragma once
// UIControl: target-action by control event, and the states normal, highlighted, disabled
// and selected. Touches become control events: touch down when a touch begins on an enabled
// control, drag inside or outside as it moves, touch up inside when it ends there, touch
// cancel when a gesture took it. While it tracks the touch (beginTracking... answered YES) the
// control is told continueTracking... at each move and endTracking... at the end. Actions go
// out through -[UIControl sendAction:to:forEvent:] and -[UIApplication
// sendAction:to:from:forEvent:]; a nil target means the first responder that answers along the
// responder chain. An action the target does not answer is the unrecognised-selector crash.
#include "uikit/ui_view.h"

#include <vector>

namespace uikit {

struct UIControlObject : UIViewObject {
    struct TargetAction {
        objc::Weak<> target; // not owned
        bool nilTarget = false;
        objc::SEL action = nullptr;
        objc::NSUInteger events = 0;
    };
    std::vector<TargetAction> targets;
    bool enabled = true;
    bool selected = false;
    bool highlighted = false;
    bool tracking = false;
    objc::NSInteger contentHorizontalAlignment = 0;
    objc::NSInteger contentVerticalAlignment = 0;

    objc::NSUInteger state() const;
};

inline UIControlObject* asControl(objc::id obj) {
    return objc::native_cast<UIControlObject>(obj);
}

// sendActionsForControlEvents: without a message.
void sendControlActions(UIControlObject* control, objc::NSUInteger events, objc::id event = nullptr);
// The application's sendAction:to:from:forEvent:, also without an application object.
bool sendActionToTarget(objc::SEL action, objc::id target, objc::id sender, objc::id event);
// Sends an action through [UIApplication sendAction:to:from:forEvent:] (directly when the
// process has no application object).
void sendApplicationAction(objc::SEL action, objc::id target, objc::id sender, objc::id event);

void installControlClass(objc::Runtime& rt);

} // namespace uikit
