/*
 * Implements the base UIResponder class, with the first responder held weakly in the process's
 * UIKit state. A responder that is released stops being first without resigning. Becoming first
 * needs the candidate's consent and then the current holder's resignation. The default touch
 * handlers pass each event, under its own selector, to whatever nextResponder returns. The base
 * class returns nil there, so the chain only reaches further where a subclass overrides
 * nextResponder.
 */
#include "uikit/ui_responder.h"

#include "uikit/process_link.h"
#include "uikit/uikit_state.h"
#include "uikit/uikit_support.h"

namespace uikit {

// Outside a process there is no UIKit state, so there is no first responder.
Ref<> currentFirstResponder() {
    UIKitState* state = processState();
    return state ? state->firstResponder.lock() : nullptr;
}

void installResponderClass(Runtime& rt) {
    ClassBuilder b(rt, "UIResponder", "NSObject");
    b.native<UIResponderObject>();
    b.method("nextResponder", [](id, SEL) { return Ref<>(); });
    b.method("canBecomeFirstResponder", [](id, SEL) -> BOOL { return NO; });
    b.method("canResignFirstResponder", [](id, SEL) -> BOOL { return YES; });
    b.method("isFirstResponder", [](id self, SEL) -> BOOL { return currentFirstResponder().get() == self; });
    // Becoming first responder asks the current one to resign first; a refusal keeps it.
    b.method("becomeFirstResponder", [](id self, SEL) -> BOOL {
        UIKitState* state = processState();
        if (!state)
            return NO;
        Ref<> current = state->firstResponder.lock();
        // If the receiver is already first, this answers YES without asking
        // canBecomeFirstResponder.
        if (current.get() == self)
            return YES;
        if (!objc::send<bool>(self, OBJC_SEL("canBecomeFirstResponder")))
            return NO;
        // A NO from the current responder leaves it first and fails this call.
        if (current && !objc::send<bool>(current, OBJC_SEL("resignFirstResponder")))
            return NO;
        state->firstResponder = self;
        return YES;
    });
    b.method("resignFirstResponder", [](id self, SEL) -> BOOL {
        UIKitState* state = processState();
        if (!state)
            return YES;
        if (!objc::send<bool>(self, OBJC_SEL("canResignFirstResponder")))
            return NO;
        // A responder that is not first still answers YES, and the current first responder stays
        // in place.
        if (state->firstResponder.lock().get() == self)
            state->firstResponder = nullptr;
        return YES;
    });
    // Touches a responder does not handle go up the responder chain.
    for (const char* sel : {"touchesBegan:withEvent:", "touchesMoved:withEvent:", "touchesEnded:withEvent:",
                            "touchesCancelled:withEvent:"}) {
        // Passing cmd on lets each of the four selectors forward as itself; a nil next responder
        // drops the touches.
        b.method(sel, [](id self, SEL cmd, id touches, id event) {
            Ref<> next = objc::send<Ref<>>(self, OBJC_SEL("nextResponder"));
            if (next)
                objc::send<void>(next, cmd, touches, event);
        });
    }
    b.build();
}

} // namespace uikit
