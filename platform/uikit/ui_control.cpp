/*
 * Implements UIControl on the runtime: a control keeps a list of target, action and event-mask
 * entries, turns touches into control events, and sends every matching action through
 * sendAction:to:forEvent:, which goes on to the application object or, without one, walks the
 * responder chain itself. The touch handlers share the control's enabled, highlighted and tracking
 * flags. touchesBegan sets tracking from beginTracking..., touchesMoved may clear it through
 * continueTracking..., and touchesEnded or touchesCancelled reset it, so each touch sequence
 * starts fresh.
 */
#include "uikit/ui_control.h"

#include "foundation/array_object.h"
#include "foundation/ns.h"
#include "uikit/foundation_additions.h"
#include "uikit/process_link.h"
#include "uikit/ui_responder.h"
#include "uikit/uikit_state.h"
#include "uikit/uikit_support.h"

#include <algorithm>

namespace uikit {

// Starts from UIControlStateNormal and ORs in one bit per flag. A selected, disabled,
// unhighlighted control gives Normal | Disabled | Selected.
NSUInteger UIControlObject::state() const {
    NSUInteger s = UIControlStateNormal;
    if (highlighted)
        s |= UIControlStateHighlighted;
    if (!enabled)
        s |= UIControlStateDisabled;
    if (selected)
        s |= UIControlStateSelected;
    return s;
}

// Returns false only when there is no action or no responder answers it. A non-nil target is used
// as it is, without asking whether it responds.
bool sendActionToTarget(SEL action, id target, id sender, id event) {
    if (!action)
        return false;
    Ref<> receiver(target);
    if (!receiver) {
        // The responder chain from the first responder (or the sender) to the first that answers.
        Ref<> r = currentFirstResponder();
        if (!r)
            r = sender;
        // The walk stops after 256 responders, so a nextResponder cycle cannot loop forever.
        for (int i = 0; r && i < 256; ++i) {
            if (objc::objc_responds(r, action)) {
                receiver = r;
                break;
            }
            r = objc::send<Ref<>>(r, OBJC_SEL("nextResponder"));
        }
        if (!receiver)
            return false;
    }
    objc::objc_perform(receiver, action, sender, event);
    return true;
}

// The application's BOOL answer is dropped, so callers cannot tell whether anyone received the
// action.
void sendApplicationAction(SEL action, id target, id sender, id event) {
    UIKitState* state = processState();
    if (state && state->application)
        objc::send<bool>(state->application, OBJC_SEL("sendAction:to:from:forEvent:"), action, target, sender,
                         event);
    else
        sendActionToTarget(action, target, sender, event);
}

// The control is held, and its target list is copied, before any action goes out, because an
// action may release the control or add and remove targets while the loop runs.
void sendControlActions(UIControlObject* control, NSUInteger events, id event) {
    Ref<> keep(control);
    std::vector<UIControlObject::TargetAction> list = control->targets;
    for (auto& t : list) {
        if (!(t.events & events))
            continue;
        Ref<> target = t.target.lock();
        // Entries whose weak target has died are skipped but stay in the list. Entries added with
        // a nil target go out with a null target, and the responder chain then picks the receiver.
        if (!target && !t.nilTarget)
            continue; // the target has gone
        objc::send<void>(control, OBJC_SEL("sendAction:to:forEvent:"), t.action, target.get(), event);
    }
}

namespace {

// Tests only the first touch that the set yields, against the control's own bounds through
// pointInside:withEvent:. An empty set counts as outside.
bool pointIsInside(UIControlObject* self, id touches) {
    for (const Ref<>& touch : setObjects(touches)) {
        CGPoint p = objc::send<CGPoint>(touch, OBJC_SEL("locationInView:"), self);
        return objc::send<bool>(self, OBJC_SEL("pointInside:withEvent:"), p, nullptr);
    }
    return false;
}

} // namespace

void installControlClass(Runtime& rt) {
    ClassBuilder b(rt, "UIControl", "UIView");
    b.native<UIControlObject>();
    b.method("addTarget:action:forControlEvents:", [](UIControlObject* self, SEL, id target, SEL action,
                                                      NSUInteger events) {
        // A nil action or an empty event mask adds nothing.
        if (!action || !events)
            return;
        // An entry with the same action and the same target (nil only matching nil-target entries)
        // gains the new event bits instead of a duplicate. For example, adding (t, a, TouchDown)
        // and then (t, a, TouchUpInside) leaves one entry with both bits.
        for (auto& t : self->targets)
            if (t.action == action && t.nilTarget == (target == nullptr) && t.target.lock().get() == target) {
                t.events |= events;
                return;
            }
        self->targets.push_back({Weak<>(target), target == nullptr, action, events});
    });
    // A nil target matches every target, a NULL action every action.
    b.method("removeTarget:action:forControlEvents:", [](UIControlObject* self, SEL, id target, SEL action,
                                                         NSUInteger events) {
        for (auto& t : self->targets) {
            Ref<> current = t.target.lock();
            if ((target && current.get() != target) || (action && t.action != action))
                continue;
            // Only the given event bits are cleared. Entries left with no events are erased below,
            // so a partial remove keeps the entry for its other events.
            t.events &= ~events;
        }
        auto& list = self->targets;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](const UIControlObject::TargetAction& t) { return t.events == 0; }),
                   list.end());
    });
    b.method("allTargets", [](UIControlObject* self, SEL) {
        std::vector<Ref<>> list;
        for (auto& t : self->targets) {
            // Nil-target entries appear as the null object and dead weak targets are left out.
            // Duplicates collapse because the result is a set.
            Ref<> target = t.nilTarget ? ns::null() : t.target.lock();
            if (target)
                list.push_back(target);
        }
        return makeSet(list);
    });
    b.method("allControlEvents", [](UIControlObject* self, SEL) {
        NSUInteger all = 0;
        for (auto& t : self->targets)
            all |= t.events;
        return all;
    });
    b.method("actionsForTarget:forControlEvent:",
             [](UIControlObject* self, SEL, id target, NSUInteger event) -> Ref<> {
                 std::vector<Ref<>> names;
                 for (auto& t : self->targets) {
                     if (!(t.events & event))
                         continue;
                     // A nil target here asks only for the entries that were added with a nil
                     // target, not for every target.
                     if (target ? t.target.lock().get() != target : !t.nilTarget)
                         continue;
                     names.push_back(ns::str(objc::sel_getName(t.action)));
                 }
                 if (names.empty())
                     return nullptr;
                 return ns::makeArray(names);
             });
    b.method("sendActionsForControlEvents:",
             [](UIControlObject* self, SEL, NSUInteger events) { sendControlActions(self, events); });
    b.method("sendAction:to:forEvent:", [](UIControlObject* self, SEL, SEL action, id target, id event) {
        sendApplicationAction(action, target, self, event);
    });
    b.method("state", [](UIControlObject* self, SEL) { return self->state(); });
    b.method("isEnabled", [](UIControlObject* self, SEL) -> BOOL { return self->enabled; });
    b.method("setEnabled:", [](UIControlObject* self, SEL, BOOL v) { self->enabled = v; });
    b.method("isSelected", [](UIControlObject* self, SEL) -> BOOL { return self->selected; });
    b.method("setSelected:", [](UIControlObject* self, SEL, BOOL v) { self->selected = v; });
    b.method("isHighlighted", [](UIControlObject* self, SEL) -> BOOL { return self->highlighted; });
    b.method("setHighlighted:", [](UIControlObject* self, SEL, BOOL v) { self->highlighted = v; });
    b.method("isTracking", [](UIControlObject* self, SEL) -> BOOL { return self->tracking; });
    b.method("isTouchInside", [](UIControlObject* self, SEL) -> BOOL { return self->tracking; });
    b.method("contentHorizontalAlignment",
             [](UIControlObject* self, SEL) { return self->contentHorizontalAlignment; });
    b.method("setContentHorizontalAlignment:",
             [](UIControlObject* self, SEL, NSInteger v) { self->contentHorizontalAlignment = v; });
    b.method("contentVerticalAlignment",
             [](UIControlObject* self, SEL) { return self->contentVerticalAlignment; });
    b.method("setContentVerticalAlignment:",
             [](UIControlObject* self, SEL, NSInteger v) { self->contentVerticalAlignment = v; });
    b.method("beginTrackingWithTouch:withEvent:", [](UIControlObject*, SEL, id, id) -> BOOL { return YES; });
    b.method(
        "continueTrackingWithTouch:withEvent:", [](UIControlObject*, SEL, id, id) -> BOOL { return YES; });
    b.method("endTrackingWithTouch:withEvent:", [](UIControlObject*, SEL, id, id) {});
    b.method("cancelTrackingWithEvent:", [](UIControlObject*, SEL, id) {});

    // Touches: a disabled control swallows them.
    b.method("touchesBegan:withEvent:", [](UIControlObject* self, SEL, id touches, id event) {
        if (!self->enabled)
            return;
        // Tracking asks about one touch only, even when several began.
        Ref<> touch = objc::send<Ref<>>(touches, OBJC_SEL("anyObject"));
        self->tracking =
            objc::send<bool>(self, OBJC_SEL("beginTrackingWithTouch:withEvent:"), touch.get(), event);
        objc::send<void>(self, OBJC_SEL("setHighlighted:"), true);
        sendControlActions(self, UIControlEventTouchDown, event);
    });
    // A finger moving on: the control keeps tracking while continueTracking... answers YES, and
    // hears of the drag inside or outside.
    b.method("touchesMoved:withEvent:", [](UIControlObject* self, SEL, id touches, id event) {
        // Once continueTracking... answers NO, tracking stays false for the rest of the touch. The
        // highlight and the drag events still go out on every move.
        if (!self->enabled)
            return;
        Ref<> touch = objc::send<Ref<>>(touches, OBJC_SEL("anyObject"));
        if (self->tracking)
            self->tracking =
                objc::send<bool>(self, OBJC_SEL("continueTrackingWithTouch:withEvent:"), touch.get(), event);
        bool inside = pointIsInside(self, touches);
        objc::send<void>(self, OBJC_SEL("setHighlighted:"), inside);
        sendControlActions(self, inside ? UIControlEventTouchDragInside : UIControlEventTouchDragOutside,
                           event);
    });
    b.method("touchesEnded:withEvent:", [](UIControlObject* self, SEL, id touches, id event) {
        if (!self->enabled)
            return;
        Ref<> touch = objc::send<Ref<>>(touches, OBJC_SEL("anyObject"));
        // Inside is measured before endTracking... runs, so nothing that callback does can change
        // which touch-up event is sent.
        bool inside = pointIsInside(self, touches);
        if (self->tracking)
            objc::send<void>(self, OBJC_SEL("endTrackingWithTouch:withEvent:"), touch.get(), event);
        self->tracking = false;
        objc::send<void>(self, OBJC_SEL("setHighlighted:"), false);
        sendControlActions(self, inside ? UIControlEventTouchUpInside : UIControlEventTouchUpOutside, event);
    });
    b.method("touchesCancelled:withEvent:", [](UIControlObject* self, SEL, id, id event) {
        if (!self->enabled)
            return;
        // cancelTrackingWithEvent: is only sent when tracking is on. The highlight is cleared and
        // TouchCancel is sent in either case.
        if (self->tracking)
            objc::send<void>(self, OBJC_SEL("cancelTrackingWithEvent:"), event);
        self->tracking = false;
        objc::send<void>(self, OBJC_SEL("setHighlighted:"), false);
        sendControlActions(self, UIControlEventTouchCancel, event);
    });
    b.build();
}

} // namespace uikit
