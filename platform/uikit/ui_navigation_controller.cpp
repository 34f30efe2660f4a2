/*
 * Runs UINavigationController as a stack of child controllers kept in `children`, bottom to top,
 * with a navigation bar made during init. Every stack change (push, each kind of pop and
 * setViewControllers) builds the new stack and the list of controllers that leave, then hands both
 * to changeStack. changeStack detaches the leavers, reattaches the whole new stack in order, tells
 * the delegate and calls syncViews. syncViews gives the bar each child's navigationItem, keeps
 * only the top child's view in the container at index 0 with the bar above it, and asks the bar
 * for layout. The moving flags stay set until the callback given to updateAppearance clears them
 * and sends the did-show message.
 */
#include "uikit/ui_navigation_controller.h"

#include "foundation/array_object.h"
#include "foundation/ns.h"
#include "uikit/appearance.h"
#include "uikit/process_link.h"
#include "uikit/ui_navigation_bar.h"
#include "uikit/ui_screen.h"
#include "uikit/ui_view.h"
#include "uikit/uikit_state.h"
#include "uikit/uikit_support.h"

#include <algorithm>

namespace uikit {

// Only the top controller counts as visible; an empty stack has none.
std::vector<UIViewControllerObject*> UINavigationControllerObject::visibleChildren() {
    if (children.empty())
        return {};
    return {asViewController(children.back().get())};
}

namespace {

// 20 points unless the process state says the status bar is hidden; with no process state the bar
// counts as shown.
double statusBarInset() {
    UIKitState* state = processState();
    return state && state->statusBarHidden ? 0 : 20;
}

// The bar starts at the origin, as wide as the screen and 44 high, and points back to this
// controller weakly, both as its navigationController and as its delegate.
void makeBar(UINavigationControllerObject* self, Class barClass) {
    self->navigationBar =
        objc::send<Ref<>>(objc::send<Ref<>>(barClass, OBJC_SEL("alloc")), OBJC_SEL("initWithFrame:"),
                          CGRect{{0, 0}, {screenBounds().size.width, kNavigationBarHeight}});
    if (auto* bar = asNavigationBar(self->navigationBar.get())) {
        bar->navigationController = self;
        bar->delegate = self;
    }
}

// Where the top controller's view goes: from iOS 7 on the whole container, under the bar
// (scroll views keep their content clear of it with insets); up to iOS 6 the part below the
// status bar and, while the bar shows and is opaque, below the bar.
CGRect contentFrame(UINavigationControllerObject* self, UIViewObject* container) {
    // Worked example before iOS 7, with the status bar shown and an opaque bar visible: top = 20 +
    // 44 = 64, so a container 480 high gives a frame at y 64 that is 416 high. The height is
    // clamped at 0.
    CGRect frame = container->bounds();
    if (isIOS7())
        return frame;
    double top = statusBarInset();
    auto* bar = asNavigationBar(self->navigationBar.get());
    if (bar && !self->navigationBarHidden && !bar->translucent)
        top += kNavigationBarHeight;
    frame.origin.y += top;
    frame.size.height = std::max(0.0, frame.size.height - top);
    return frame;
}

// Shows the top controller's view in the container (under the bar or below it, by system
// version) and the stack's items on the bar.
void syncViews(UINavigationControllerObject* self) {
    auto* bar = asNavigationBar(self->navigationBar.get());
    if (bar) {
        // The items go in the same bottom-to-top order as the children, which is the order the bar
        // keeps its items in.
        std::vector<Ref<>> items;
        for (const Ref<>& c : self->children)
            items.push_back(objc::send<Ref<>>(c, OBJC_SEL("navigationItem")));
        objc::send<void>(bar, OBJC_SEL("setItems:"), ns::makeArray(items).get());
    }
    auto* container = asView(self->view.get());
    if (!container)
        return;
    // Holds the controller for the rest of the pass while views are moved and messages are sent.
    Ref<> keep(self);
    UIViewControllerObject* top =
        self->children.empty() ? nullptr : asViewController(self->children.back().get());
    // Takes the views of the covered controllers out of this container; a child's view that sits
    // in some other superview is left alone.
    for (const Ref<>& c : self->children) {
        auto* vc = asViewController(c.get());
        auto* v = vc != top ? asView(vc->view.get()) : nullptr;
        if (v && v->superview == container)
            objc::send<void>(v, OBJC_SEL("removeFromSuperview"));
    }
    if (top) {
        Ref<> topView = viewOf(top);
        if (auto* v = asView(topView.get())) {
            CGRect frame = contentFrame(self, container);
            if (v->frame != frame)
                objc::send<void>(v, OBJC_SEL("setFrame:"), frame);
            if (v->superview != container)
                objc::send<void>(container, OBJC_SEL("insertSubview:atIndex:"), v, NSInteger{0});
        }
    }
    if (bar) {
        // The bar sits just below the status bar inset and spans the container's width.
        CGRect frame{{0, statusBarInset()}, {container->frame.size.width, kNavigationBarHeight}};
        if (bar->frame != frame)
            objc::send<void>(bar, OBJC_SEL("setFrame:"), frame);
        bar->hidden = self->navigationBarHidden;
        // A bar already in the container is brought to the front, so it stays above content that
        // was inserted at index 0.
        if (bar->superview != container)
            objc::send<void>(container, OBJC_SEL("addSubview:"), bar);
        else
            objc::send<void>(container, OBJC_SEL("bringSubviewToFront:"), bar);
        // Makes the bar rebuild its item views for the new items at its next layout pass.
        markNeedsLayout(bar);
    }
}

void tellDelegate(UINavigationControllerObject* self, SEL sel, id controller, bool animated) {
    // Sends nothing if the delegate is gone or lacks the method; the arguments are this
    // controller, the controller concerned and the animated flag.
    Ref<> d = self->delegate.lock();
    if (d && objc::objc_responds(d, sel))
        objc::send<void>(d, sel, self, controller, animated);
}

// Changes the stack and shows the change: `moving` are the controllers that leave it.
void changeStack(UINavigationControllerObject* self, std::vector<Ref<>> stack, bool animated,
                 std::vector<Ref<>> leaving) {
    // Captured before anything changes, so the new top can be compared with it afterwards.
    Ref<> oldTop = self->children.empty() ? nullptr : self->children.back();
    for (const Ref<>& c : leaving) {
        auto* vc = asViewController(c.get());
        // Leavers are flagged as moving from their parent before they are detached.
        vc->movingFromParent = true;
        detachChild(vc);
    }
    std::vector<Ref<>> arriving;
    // Arriving controllers are those not yet parented here; controllers that stay in the stack
    // still have this controller as parent, so they are not counted.
    for (std::size_t i = 0; i < stack.size(); ++i) {
        auto* vc = asViewController(stack[i].get());
        if (vc->parent != self)
            arriving.push_back(stack[i]);
    }
    for (const Ref<>& c : arriving)
        asViewController(c.get())->movingToParent = true;
    // Every stack entry is attached again at its index, so `children` ends up in exactly the order
    // of `stack`.
    self->children.clear();
    for (std::size_t i = 0; i < stack.size(); ++i)
        attachChild(self, stack[i], i);
    Ref<> newTop = stack.empty() ? nullptr : stack.back();
    // Will-show goes out only when the top changes; reordering below an unchanged top sends
    // nothing.
    if (newTop && newTop != oldTop)
        tellDelegate(self, OBJC_SEL("navigationController:willShowViewController:animated:"), newTop,
                     animated);
    syncViews(self);
    // The views of controllers that left the stack leave the container with them.
    if (auto* container = asView(self->view.get())) {
        // syncViews walks only the current children, so the views of the leavers are removed here
        // instead.
        for (const Ref<>& c : leaving) {
            auto* v = asView(asViewController(c.get())->view.get());
            if (v && v->superview == container)
                objc::send<void>(v, OBJC_SEL("removeFromSuperview"));
        }
    }
    // The callback holds the controller strongly, together with copies of both lists and both
    // tops, so everything it touches is still alive when it runs.
    Ref<> me(self);
    updateAppearance(animated, [me, leaving, arriving, newTop, oldTop, animated] {
        for (const Ref<>& c : leaving)
            asViewController(c.get())->movingFromParent = false;
        for (const Ref<>& c : arriving)
            asViewController(c.get())->movingToParent = false;
        auto* nav = asNavigationController(me.get());
        if (newTop && newTop != oldTop)
            tellDelegate(nav, OBJC_SEL("navigationController:didShowViewController:animated:"), newTop,
                         animated);
    });
}

// Membership is by pointer identity.
bool inStack(UINavigationControllerObject* self, id vc) {
    return std::any_of(self->children.begin(), self->children.end(),
                       [vc](const Ref<>& r) { return r.get() == vc; });
}

} // namespace

void installNavigationControllerClass(Runtime& rt) {
    ClassBuilder b(rt, "UINavigationController", "UIViewController");
    b.native<UINavigationControllerObject>();
    b.method("initWithNibName:bundle:", [](UINavigationControllerObject* self, SEL sel, id nib, id bundle) {
        // After super's init a default bar is made, unless
        // initWithNavigationBarClass:toolbarClass: made one first.
        Ref<> me = objc::sendSuper<Ref<>>(classNamed("UINavigationController"), self, sel, nib, bundle);
        if (!self->navigationBar)
            makeBar(self, classNamed("UINavigationBar"));
        return me;
    });
    b.method("initWithRootViewController:", [](UINavigationControllerObject* self, SEL, id root) {
        Ref<> me = objc::send<Ref<>>(self, OBJC_SEL("initWithNibName:bundle:"), nullptr, nullptr);
        // The root is pushed without animation; a nil root leaves the stack empty.
        if (root)
            objc::send<void>(self, OBJC_SEL("pushViewController:animated:"), root, false);
        return me;
    });
    b.method("initWithNavigationBarClass:toolbarClass:",
             [](UINavigationControllerObject* self, SEL, Class barClass, Class) {
                 // The bar is made before the designated init, so that init finds a bar and makes
                 // no default one. A nil class falls back to UINavigationBar, and the toolbar
                 // class is not used.
                 makeBar(self, barClass ? barClass : classNamed("UINavigationBar"));
                 return objc::send<Ref<>>(self, OBJC_SEL("initWithNibName:bundle:"), nullptr, nullptr);
             });
    b.method("loadView", [](UINavigationControllerObject* self, SEL) {
        // The container fills the screen bounds; syncViews then puts the top view and the bar into
        // it.
        Ref<> view = allocInitWithFrame("UILayoutContainerView", screenBounds());
        objc::send<void>(self, OBJC_SEL("setView:"), view.get());
        syncViews(self);
    });
    b.method("navigationBar", [](UINavigationControllerObject* self, SEL) { return self->navigationBar; });
    b.method("toolbar", [](UINavigationControllerObject* self, SEL) { return self->toolbar; });
    b.method("isNavigationBarHidden",
             [](UINavigationControllerObject* self, SEL) -> BOOL { return self->navigationBarHidden; });
    b.method("setNavigationBarHidden:", [](UINavigationControllerObject* self, SEL, BOOL hidden) {
        objc::send<void>(self, OBJC_SEL("setNavigationBarHidden:animated:"), hidden, false);
    });
    b.method("setNavigationBarHidden:animated:",
             [](UINavigationControllerObject* self, SEL, BOOL hidden, BOOL) {
                 // The animated flag is not used. syncViews runs only once the view exists, since
                 // it needs the container.
                 self->navigationBarHidden = hidden;
                 if (auto* bar = asView(self->navigationBar.get()))
                     bar->hidden = hidden;
                 if (self->view)
                     syncViews(self); // up to iOS 6 the content moves up or down with the bar
             });
    b.method("isToolbarHidden",
             [](UINavigationControllerObject* self, SEL) -> BOOL { return self->toolbarHidden; });
    // The toolbar flags are only stored.
    b.method("setToolbarHidden:",
             [](UINavigationControllerObject* self, SEL, BOOL v) { self->toolbarHidden = v; });
    b.method("setToolbarHidden:animated:",
             [](UINavigationControllerObject* self, SEL, BOOL v, BOOL) { self->toolbarHidden = v; });
    b.method("delegate", [](UINavigationControllerObject* self, SEL) { return self->delegate.lock(); });
    b.method("setDelegate:", [](UINavigationControllerObject* self, SEL, id d) { self->delegate = d; });

    b.method("viewControllers",
             [](UINavigationControllerObject* self, SEL) { return Ref<>(ns::makeArray(self->children)); });
    b.method("setViewControllers:", [](UINavigationControllerObject* self, SEL, id list) {
        objc::send<void>(self, OBJC_SEL("setViewControllers:animated:"), list, false);
    });
    b.method("setViewControllers:animated:", [](UINavigationControllerObject* self, SEL, id list,
                                                BOOL animated) {
        // A nil list empties the stack. Leavers are the current children missing from the new
        // list, compared by identity: going from [A, B, C] to [A, D] makes B and C leave and D
        // arrive.
        std::vector<Ref<>> stack = list ? ns::items(list) : std::vector<Ref<>>{};
        std::vector<Ref<>> leaving;
        for (const Ref<>& c : self->children)
            if (std::none_of(stack.begin(), stack.end(), [&](const Ref<>& r) { return r.get() == c.get(); }))
                leaving.push_back(c);
        changeStack(self, std::move(stack), animated, std::move(leaving));
    });
    b.method("topViewController", [](UINavigationControllerObject* self, SEL) {
        return self->children.empty() ? Ref<>() : self->children.back();
    });
    b.method("visibleViewController", [](UINavigationControllerObject* self, SEL) -> Ref<> {
        // Starts from the top child, or from what this controller presents, then follows the
        // presented chain for at most 64 steps.
        Ref<> shown = self->children.empty() ? nullptr : self->children.back();
        if (self->presented)
            shown = self->presented;
        for (int i = 0; shown && i < 64; ++i) {
            Ref<> next = asViewController(shown.get())->presented;
            if (!next)
                break;
            shown = next;
        }
        return shown;
    });

    b.method("pushViewController:animated:", [](UINavigationControllerObject* self, SEL, id controller,
                                                BOOL animated) {
        // Anything that is not a view controller is ignored silently; a controller already in the
        // stack, or a navigation controller, raises a crash.
        if (!asViewController(controller))
            return;
        if (inStack(self, controller))
            throw objc::Crash("Pushing the same view controller instance more than once is not supported (<" +
                              std::string(objc::object_getClassName(controller)) + ">)");
        if (isKindOf(controller, "UINavigationController"))
            throw objc::Crash("Pushing a navigation controller is not supported");
        std::vector<Ref<>> stack = self->children;
        stack.push_back(Ref<>(controller));
        changeStack(self, std::move(stack), animated, {});
    });
    b.method(
        "popViewControllerAnimated:", [](UINavigationControllerObject* self, SEL, BOOL animated) -> Ref<> {
            // The root cannot be popped, so a stack with fewer than two controllers returns nil
            // and stays unchanged.
            if (self->children.size() < 2)
                return nullptr;
            Ref<> top = self->children.back();
            std::vector<Ref<>> stack(self->children.begin(), self->children.end() - 1);
            changeStack(self, std::move(stack), animated, {top});
            return top;
        });
    b.method("popToRootViewControllerAnimated:",
             [](UINavigationControllerObject* self, SEL, BOOL animated) -> Ref<> {
                 if (self->children.size() < 2)
                     return nullptr;
                 // Everything above the root leaves; the returned array lists the popped
                 // controllers bottom to top.
                 std::vector<Ref<>> leaving(self->children.begin() + 1, self->children.end());
                 changeStack(self, {self->children.front()}, animated, leaving);
                 return ns::makeArray(leaving);
             });
    b.method("popToViewController:animated:",
             [](UINavigationControllerObject* self, SEL, id controller, BOOL animated) -> Ref<> {
                 auto it = std::find_if(self->children.begin(), self->children.end(),
                                        [controller](const Ref<>& r) { return r.get() == controller; });
                 // A controller that is not in the stack, or that is already the top, returns nil
                 // and changes nothing.
                 if (it == self->children.end())
                     return nullptr;
                 std::vector<Ref<>> leaving(it + 1, self->children.end());
                 if (leaving.empty())
                     return nullptr;
                 std::vector<Ref<>> stack(self->children.begin(), it + 1);
                 changeStack(self, std::move(stack), animated, leaving);
                 return ns::makeArray(leaving);
             });
    // The bar's delegate: popping an item pops its controller.
    b.method("navigationBar:shouldPopItem:", [](UINavigationControllerObject*, SEL, id, id) -> BOOL {
        // Every pop the bar asks about is allowed.
        return YES;
    });
    b.build();

    // A plain UIView subclass used as the controller's root view in loadView.
    ClassBuilder container(rt, "UILayoutContainerView", "UIView");
    container.build();
}

} // namespace uikit
