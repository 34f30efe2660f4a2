/*
 * Keeps the windows' visibility and key status in the process's UIKit state, and reruns the
 * appearance engine after each change. A window made visible is appended to the state's window
 * list and gets a layout pass; a hidden one leaves the list and stops being key. Controllers whose
 * views an app adds straight to a window are recorded in attachedControllers by the two subview
 * hooks. setRootViewController sets uikitManaging while it moves views itself, so that those hooks
 * ignore its moves. windowsFrontToBack sorts the visible windows by level.
 */
#include "uikit/ui_window.h"

#include "foundation/array_object.h"
#include "uikit/appearance.h"
#include "uikit/layout_pass.h"
#include "uikit/process_link.h"
#include "uikit/ui_view_controller.h"
#include "uikit/uikit_state.h"
#include "uikit/uikit_support.h"

#include <algorithm>

namespace uikit {

void windowDidAddSubview(UIWindowObject* window, UIViewObject* view) {
    // Views that UIKit itself is moving in or out are not app-attached controllers, so they are
    // not recorded.
    if (window->uikitManaging)
        return;
    Ref<> controller = view->viewController.lock();
    // Views without a controller are ignored, and so is the root controller's view, because it
    // already reaches the appearance engine through rootViewController.
    if (!controller || controller.get() == window->rootViewController.get())
        return;
    window->attachedControllers.push_back(Weak<>(controller.get()));
    updateAppearance(false);
}

void windowDidRemoveSubview(UIWindowObject* window, UIViewObject* view) {
    if (window->uikitManaging)
        return;
    Ref<> controller = view->viewController.lock();
    if (!controller)
        return;
    // Removal also drops entries whose controller is gone. For example, removing A's view from [A,
    // dead, B] leaves [B], and the size falls from 3 to 1.
    auto& list = window->attachedControllers;
    auto before = list.size();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Weak<>& w) {
                                  Ref<> c = w.lock();
                                  return !c || c.get() == controller.get();
                              }),
               list.end());
    // Appearance is rerun only when something was actually dropped, even if that was only a dead
    // entry.
    if (list.size() != before)
        updateAppearance(false);
}

std::vector<Ref<>> windowsFrontToBack() {
    UIKitState* state = processState();
    if (!state)
        return {};
    // The list is reversed so that the window that became visible last comes first. stable_sort
    // keeps that order among equal levels. For example, [A level 0, B level 1, C level 0] reverses
    // to [C, B, A] and sorts to [B, C, A].
    std::vector<Ref<>> list(state->windows.rbegin(), state->windows.rend());
    std::stable_sort(list.begin(), list.end(), [](const Ref<>& a, const Ref<>& b) {
        return asWindow(a.get())->windowLevel > asWindow(b.get())->windowLevel;
    });
    return list;
}

namespace {

// The hidden flag is set even when there is no process state, so a window made before launch still
// keeps its flag.
void setVisible(UIWindowObject* self, bool visible) {
    UIKitState* state = processState();
    self->hidden = !visible;
    if (!state)
        return;
    auto& list = state->windows;
    auto it = std::find_if(list.begin(), list.end(), [self](const Ref<>& r) { return r.get() == self; });
    // A window already in the list is not added twice.
    if (visible && it == list.end()) {
        list.push_back(Ref<>(self));
        markNeedsLayout(self);
        requestLayoutPass();
    } else if (!visible && it != list.end()) {
        // Holds the window across the erase, in case the list held its last reference.
        Ref<> keep = *it;
        list.erase(it);
        if (state->keyWindow.lock().get() == self)
            state->keyWindow = nullptr;
    }
    // Appearance is rerun on every call, even when the list did not change.
    updateAppearance(false);
}

// Key status only; it does not show the window. The old key window resigns before the state
// changes, and the new one is told after. Asking again for the current key window does nothing.
void makeKey(UIWindowObject* self) {
    UIKitState* state = processState();
    if (!state)
        return;
    Ref<> old = state->keyWindow.lock();
    if (old.get() == self)
        return;
    if (old)
        objc::send<void>(old, OBJC_SEL("resignKeyWindow"));
    state->keyWindow = self;
    objc::send<void>(self, OBJC_SEL("becomeKeyWindow"));
}

} // namespace

void installWindowClass(Runtime& rt) {
    ClassBuilder b(rt, "UIWindow", "UIView");
    b.native<UIWindowObject>();
    b.method("initWithFrame:", [](UIWindowObject* self, SEL sel, CGRect frame) {
        self->hidden = true; // a window shows once made visible
        return objc::sendSuper<Ref<>>(objc::objc_getClass("UIWindow"), self, sel, frame);
    });
    b.method("setHidden:", [](UIWindowObject* self, SEL, BOOL hidden) { setVisible(self, !hidden); });
    b.method("makeKeyAndVisible", [](UIWindowObject* self, SEL) {
        // The window becomes key before it is shown, so the appearance update in setVisible
        // already sees it as key.
        makeKey(self);
        setVisible(self, true);
    });
    b.method("makeKeyWindow", [](UIWindowObject* self, SEL) { makeKey(self); });
    b.method("isKeyWindow", [](UIWindowObject* self, SEL) -> BOOL {
        UIKitState* state = processState();
        return state && state->keyWindow.lock().get() == self;
    });
    b.method("becomeKeyWindow", [](UIWindowObject*, SEL) {});
    b.method("resignKeyWindow", [](UIWindowObject*, SEL) {});
    b.method("windowLevel", [](UIWindowObject* self, SEL) -> CGFloat { return self->windowLevel; });
    b.method("setWindowLevel:", [](UIWindowObject* self, SEL, CGFloat level) { self->windowLevel = level; });
    b.method("rootViewController", [](UIWindowObject* self, SEL) { return self->rootViewController; });
    b.method("setRootViewController:", [](UIWindowObject* self, SEL, id controller) {
        if (controller == self->rootViewController.get())
            return;
        Ref<> old = self->rootViewController;
        self->rootViewController = controller;
        // The old controller's view is removed only if it is loaded and sits directly in this
        // window.
        if (auto* oldVc = asViewController(old.get()); oldVc && oldVc->view) {
            auto* oldView = asView(oldVc->view.get());
            if (oldView && oldView->superview == self) {
                self->uikitManaging = true;
                objc::send<void>(oldView, OBJC_SEL("removeFromSuperview"));
                self->uikitManaging = false;
            }
        }
        // The controller views are placed again before the appearance rerun, so that the rerun
        // sees the new root's view in place.
        placeControllerViews(self);
        updateAppearance(false);
    });
    b.method("nextResponder", [](UIWindowObject*, SEL) -> Ref<> {
        UIKitState* state = processState();
        // Window is followed by the application in the responder chain; it is nil when there is no
        // process state.
        return state ? state->application : nullptr;
    });
    b.method("screen", [](UIWindowObject*, SEL) {
        return objc::send<Ref<>>(classNamed("UIScreen"), OBJC_SEL("mainScreen"));
    });
    b.build();
}

} // namespace uikit
