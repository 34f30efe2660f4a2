/*
 * Implements the gesture recognizer classes and the path by which a recognised touch reaches its
 * targets. installGestureRecognizerClasses registers UIGestureRecognizer over
 * UIGestureRecognizerObject, with its target list, delegate, flags and location, then the tap and
 * swipe subclasses, which add accessors over the same native fields, and two subclasses with no
 * methods of their own. recognizeGesture is the entry from outside: it stores the location, asks
 * the delegate, and sends each target its action while the state reads Recognized. locationInView:
 * later converts that stored location out of the attached view.
 */
#include "uikit/ui_gesture_recognizer.h"

#include "uikit/ui_view.h"
#include "uikit/ui_window.h"
#include "uikit/uikit_support.h"

#include <algorithm>

namespace uikit {

// Tap is checked before swipe, and anything else, including the long-press and pan subclasses
// registered below, gives Other.
GestureKind gestureKind(id recognizer) {
    if (isKindOf(recognizer, "UITapGestureRecognizer"))
        return GestureKind::Tap;
    if (isKindOf(recognizer, "UISwipeGestureRecognizer"))
        return GestureKind::Swipe;
    return GestureKind::Other;
}

bool recognizeGesture(id recognizer, CGPoint location) {
    // An object that is not a recognizer fails the native cast and is refused like a disabled one.
    auto* g = objc::native_cast<UIGestureRecognizerObject>(recognizer);
    if (!g || !g->enabled)
        return false;
    // Holds a strong reference for the whole call, so a delegate or target that lets go of the
    // recognizer during its callback does not free the object g still points into.
    Ref<> keep(recognizer);
    g->location = location;
    // The delegate is asked only when it implements gestureRecognizerShouldBegin:, so a delegate
    // without that method never blocks recognition.
    if (Ref<> delegate = g->delegate.lock();
        delegate && objc::objc_responds(delegate, OBJC_SEL("gestureRecognizerShouldBegin:")))
        if (!objc::send<bool>(delegate, OBJC_SEL("gestureRecognizerShouldBegin:"), recognizer)) {
            // A refusal leaves the state Possible and sends no action at all.
            g->state = UIGestureRecognizerStatePossible;
            return false;
        }
    g->state = UIGestureRecognizerStateRecognized;
    // Iterates a copy, so an action that adds or removes targets cannot invalidate the loop; the
    // targets served are those registered when recognition began.
    std::vector<UIGestureRecognizerObject::TargetAction> targets = g->targets;
    for (auto& t : targets) {
        // Targets are held weakly; one that has been freed is skipped but stays in the list.
        Ref<> target = t.target.lock();
        if (target)
            objc::objc_perform(target, t.action, recognizer);
    }
    // The state reads Recognized only while the actions run, and is back to Possible once this
    // returns.
    g->state = UIGestureRecognizerStatePossible;
    return true;
}

namespace {

// A NULL action ends the app with the platform's message, while a nil target is accepted and later
// skipped. The same pair added twice is stored twice and fires twice.
void addTarget(UIGestureRecognizerObject* self, id target, SEL action) {
    if (!action)
        throw objc::Crash("*** -[UIGestureRecognizer addTarget:action:]: action must not be NULL");
    self->targets.push_back({Weak<>(target), action});
}

} // namespace

void installGestureRecognizerClasses(Runtime& rt) {
    ClassBuilder b(rt, "UIGestureRecognizer", "NSObject");
    b.native<UIGestureRecognizerObject>();
    b.method("initWithTarget:action:", [](UIGestureRecognizerObject* self, SEL, id target, SEL action) {
        // With both nil nothing is registered; with only the target given, addTarget still runs
        // and the NULL action crashes.
        if (target || action)
            addTarget(self, target, action);
        return Ref<>(self);
    });
    b.method("addTarget:action:", [](UIGestureRecognizerObject* self, SEL, id target, SEL action) {
        addTarget(self, target, action);
    });
    b.method("removeTarget:action:", [](UIGestureRecognizerObject* self, SEL, id target, SEL action) {
        auto& list = self->targets;
        // Removes every matching entry, nil target and nil action each acting as a wildcard, so
        // removeTarget:nil action:nil clears the list. An entry whose target was freed locks to
        // null and matches only a nil target.
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const UIGestureRecognizerObject::TargetAction& t) {
                                      Ref<> current = t.target.lock();
                                      return (!target || current.get() == target) &&
                                             (!action || t.action == action);
                                  }),
                   list.end());
    });
    b.method("view", [](UIGestureRecognizerObject* self, SEL) { return self->view.lock(); });
    b.method("state", [](UIGestureRecognizerObject* self, SEL) { return self->state; });
    b.method("isEnabled", [](UIGestureRecognizerObject* self, SEL) -> BOOL { return self->enabled; });
    b.method("setEnabled:", [](UIGestureRecognizerObject* self, SEL, BOOL v) { self->enabled = v; });
    b.method("cancelsTouchesInView",
             [](UIGestureRecognizerObject* self, SEL) -> BOOL { return self->cancelsTouchesInView; });
    b.method("setCancelsTouchesInView:",
             [](UIGestureRecognizerObject* self, SEL, BOOL v) { self->cancelsTouchesInView = v; });
    b.method("delegate", [](UIGestureRecognizerObject* self, SEL) { return self->delegate.lock(); });
    b.method("setDelegate:", [](UIGestureRecognizerObject* self, SEL, id d) { self->delegate = d; });
    // Converts from the attached view's coordinates into `view`; a nil view means the attached
    // view's window.
    b.method("locationInView:", [](UIGestureRecognizerObject* self, SEL, id view) {
        Ref<> own = self->view.lock();
        UIViewObject* from = asView(own.get());
        UIViewObject* to = asView(view);
        if (!to && from)
            to = from->window();
        return convertPoint(from, self->location, to);
    });
    // Always one touch, whatever the subclass.
    b.method("numberOfTouches", [](UIGestureRecognizerObject*, SEL) -> NSUInteger { return 1; });
    b.build();

    ClassBuilder tap(rt, "UITapGestureRecognizer", "UIGestureRecognizer");
    tap.method("numberOfTapsRequired",
               [](UIGestureRecognizerObject* self, SEL) { return self->numberOfTapsRequired; });
    tap.method("setNumberOfTapsRequired:",
               [](UIGestureRecognizerObject* self, SEL, NSUInteger n) { self->numberOfTapsRequired = n; });
    tap.method("numberOfTouchesRequired",
               [](UIGestureRecognizerObject* self, SEL) { return self->numberOfTouchesRequired; });
    tap.method("setNumberOfTouchesRequired:",
               [](UIGestureRecognizerObject* self, SEL, NSUInteger n) { self->numberOfTouchesRequired = n; });
    tap.build();

    ClassBuilder swipe(rt, "UISwipeGestureRecognizer", "UIGestureRecognizer");
    swipe.method("direction", [](UIGestureRecognizerObject* self, SEL) { return self->direction; });
    swipe.method("setDirection:",
                 [](UIGestureRecognizerObject* self, SEL, NSUInteger d) { self->direction = d; });
    swipe.method("numberOfTouchesRequired",
                 [](UIGestureRecognizerObject* self, SEL) { return self->numberOfTouchesRequired; });
    swipe.method("setNumberOfTouchesRequired:", [](UIGestureRecognizerObject* self, SEL, NSUInteger n) {
        self->numberOfTouchesRequired = n;
    });
    swipe.build();

    // Long press and pan only inherit the base methods, and gestureKind reports them as Other.
    ClassBuilder longPress(rt, "UILongPressGestureRecognizer", "UIGestureRecognizer");
    longPress.build();
    ClassBuilder pan(rt, "UIPanGestureRecognizer", "UIGestureRecognizer");
    pan.build();
}

} // namespace uikit
