/*
 * Implements the UIViewController class for the runtime, holding the state of each controller in
 * UIViewControllerObject. The view loads lazily through the view accessor, which runs loadView and
 * then viewDidLoad. Child containment goes through attachChild and detachChild, which keep each
 * parent's children list and the child's parent pointer in step. Modal presentation links a
 * presenter's presented reference with the presented controller's weak presenting reference, and
 * hands the change to updateAppearance, whose callback clears the transient being-presented or
 * being-dismissed flags before the caller's completion block runs. Navigation, tab bar and edit
 * button items are created on first request.
 */
#include "uikit/ui_view_controller.h"

#include "foundation/array_object.h"
#include "foundation/ns.h"
#include "runtime/block.h"
#include "uikit/appearance.h"
#include "uikit/process_link.h"
#include "uikit/ui_screen.h"
#include "uikit/ui_scroll_view.h"
#include "uikit/ui_view.h"
#include "uikit/uikit_state.h"
#include "uikit/uikit_support.h"

#include <algorithm>

namespace uikit {

// Clears the back-pointer of every child that still names this controller, so a child kept alive
// elsewhere is not left pointing at a destroyed parent; children that have moved to another parent
// are left alone.
UIViewControllerObject::~UIViewControllerObject() {
    for (Ref<>& c : children)
        if (auto* vc = asViewController(c.get()); vc && vc->parent == this)
            vc->parent = nullptr;
}

// Reads each child's view field directly, so no view is loaded. A child counts only if its view is
// loaded and lies strictly inside this controller's view tree. The result is empty when this
// controller's own view is not loaded.
std::vector<UIViewControllerObject*> UIViewControllerObject::visibleChildren() {
    std::vector<UIViewControllerObject*> out;
    auto* own = asView(view.get());
    if (!own)
        return out;
    for (const Ref<>& c : children) {
        auto* vc = asViewController(c.get());
        auto* v = vc ? asView(vc->view.get()) : nullptr;
        if (v && v != own && v->isDescendantOf(own))
            out.push_back(vc);
    }
    return out;
}

// Goes through a message send rather than the field, so an unloaded view is loaded first and
// subclass overrides of view apply.
Ref<> viewOf(id controller) {
    return objc::send<Ref<>>(controller, OBJC_SEL("view"));
}

// Appends or inserts the child at index, clamped to the end of the list, and sends no will/didMove
// messages. An object that is not a view controller is ignored. For example, reattaching B to [A,
// B, C] at index 2 first removes it, giving [A, C], then inserts at min(2, 2) = 2, giving [A, C,
// B].
void attachChild(UIViewControllerObject* parent, id child, std::size_t index) {
    auto* c = asViewController(child);
    if (!c)
        return;
    // Holds the child so that removing it from the old parent's list, or from this one, cannot
    // release it before it is reinserted.
    Ref<> keep(child);
    if (c->parent && c->parent != parent)
        detachChild(c);
    auto& list = parent->children;
    // Removing any existing entry first keeps the child in the list only once.
    list.erase(std::remove_if(list.begin(), list.end(), [child](const Ref<>& r) { return r.get() == child; }),
               list.end());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), keep);
    c->parent = parent;
}

// Does nothing for a controller without a parent.
void detachChild(UIViewControllerObject* child) {
    UIViewControllerObject* parent = child->parent;
    if (!parent)
        return;
    // The list entry may be the last strong reference, so this keeps the child alive until its
    // parent pointer is cleared below.
    Ref<> keep(child);
    auto& list = parent->children;
    list.erase(std::remove_if(list.begin(), list.end(), [child](const Ref<>& r) { return r.get() == child; }),
               list.end());
    child->parent = nullptr;
}

// Decides whether the presented controller hides its presenter. On Pad idioms only page and form
// sheets do not; on every other idiom everything except the activity controller covers the screen.
bool coversFullScreen(UIViewControllerObject* presented) {
    // The share sheet slides up over the screen it is presented from, which stays.
    if (isKindOf(presented, "UIActivityViewController"))
        return false;
    if (currentProfile().idiom != sim::Idiom::Pad)
        return true;
    return presented->modalPresentationStyle != UIModalPresentationPageSheet &&
           presented->modalPresentationStyle != UIModalPresentationFormSheet;
}

// A form sheet on Pad is centred and capped at 540 by 620. For 768 by 1024 bounds that gives
// origin (114, 202). A Pad page sheet falls through to the full bounds.
CGRect presentationFrame(UIViewControllerObject* presented, CGRect bounds) {
    if (coversFullScreen(presented))
        return bounds;
    if (currentProfile().idiom == sim::Idiom::Pad &&
        presented->modalPresentationStyle == UIModalPresentationFormSheet) {
        CGSize size{std::min(540.0, bounds.size.width), std::min(620.0, bounds.size.height)};
        return {{(bounds.size.width - size.width) / 2, (bounds.size.height - size.height) / 2}, size};
    }
    return bounds;
}

namespace {

// Declared ahead so adjustScrollViewInsets can call it before its definition further down.
UIViewControllerObject* ancestorOfClass(UIViewControllerObject* vc, const char* className);

} // namespace

// Adjusts only the controller's view when it is a scroll view, or else its first (backmost)
// subview. Returns early when the flag is off or the view is not loaded; the field is read
// directly, so nothing is loaded.
void adjustScrollViewInsets(UIViewControllerObject* vc) {
    if (!vc->automaticallyAdjustsScrollViewInsets)
        return;
    auto* view = asView(vc->view.get());
    if (!view)
        return;
    UIScrollViewObject* scroll = asScrollView(view);
    if (!scroll && !view->subviews.empty())
        scroll = asScrollView(view->subviews.front().get());
    if (!scroll)
        return;
    UIKitState* state = processState();
    UIEdgeInsets inset{};
    // Starts from 20 for the status bar unless it is hidden, and adds 44 when the nearest
    // navigation controller ancestor shows its bar.
    double barsBottom = state && state->statusBarHidden ? 0 : 20;
    if (UIViewControllerObject* nav = ancestorOfClass(vc, "UINavigationController"))
        if (!objc::send<bool>(nav, OBJC_SEL("isNavigationBarHidden")))
            barsBottom += 44;
    // Only the part of the bars that lies over the view: all of it from iOS 7 on, nothing for a
    // view that its navigation controller lays below the bar (iOS 6).
    double viewTop = convertRect(view->superview, view->frame, nullptr).origin.y;
    // The view's top is measured in screen coordinates. With both bars shown (64), a view at y 0
    // gets a top inset of 64, and a view placed at y 64 gets 0; the value never goes negative.
    inset.top = std::max(0.0, barsBottom - viewTop);
    // Any tab bar controller ancestor gives a bottom inset of 49, whatever
    // hidesBottomBarWhenPushed says.
    if (ancestorOfClass(vc, "UITabBarController"))
        inset.bottom = 49;
    // Skips the call when the inset already matches.
    if (!(scroll->contentInset == inset))
        setContentInset(scroll, inset);
}

namespace {

// Starts at the parent, not at vc itself, and returns the nearest match. isKindOf means subclasses
// of the named class match too.
UIViewControllerObject* ancestorOfClass(UIViewControllerObject* vc, const char* className) {
    for (UIViewControllerObject* p = vc->parent; p; p = p->parent)
        if (isKindOf(p, className))
            return p;
    return nullptr;
}

// Builds the "<ClassName>" text used in the presentation warning.
Ref<> describe(id obj) {
    return ns::str(std::string("<") + objc::object_getClassName(obj) + ">");
}

// A nil completion is ignored.
void runCompletion(const Ref<>& completion) {
    if (completion)
        objc::block_call<void>(completion);
}

// Ends a presentation: the presented controller and everything presented over it go away.
void dismissPresentation(UIViewControllerObject* presenter, bool animated, Ref<> completion) {
    // With nothing presented, the completion still runs at once.
    Ref<> top = presenter->presented;
    if (!top) {
        runCompletion(completion);
        return;
    }
    std::vector<Ref<>> chain;
    // Collects the presented controller and everything stacked over it, top first. It stops at 64
    // entries, so a cycle of presented links cannot loop forever.
    for (Ref<> c = top; c && chain.size() < 64; c = asViewController(c.get())->presented)
        chain.push_back(c);
    // Every controller in the chain is flagged before any link is cut, so isBeingDismissed stays
    // true for the whole chain throughout the appearance update.
    for (const Ref<>& c : chain)
        asViewController(c.get())->beingDismissed = true;
    // The presented links are cut at once, so presentedViewController is nil right away, while
    // each presenting link stays until the update finishes.
    presenter->presented = nullptr;
    for (const Ref<>& c : chain) {
        auto* vc = asViewController(c.get());
        vc->presented = nullptr;
    }
    // The closure holds the chain by value, keeping every dismissed controller alive until it
    // runs. It clears each controller's state before calling the completion, so the completion
    // sees a finished dismissal.
    updateAppearance(animated, [chain, completion] {
        for (const Ref<>& c : chain) {
            auto* vc = asViewController(c.get());
            vc->beingDismissed = false;
            vc->presenting = nullptr;
        }
        runCompletion(completion);
    });
}

// Created on first request with the current title; setTitle: keeps it in step afterwards.
Ref<> makeNavigationItem(UIViewControllerObject* self) {
    if (!self->navigationItem) {
        Ref<> item = objc::send<Ref<>>(classNamed("UINavigationItem"), OBJC_SEL("alloc"));
        self->navigationItem = objc::send<Ref<>>(item, OBJC_SEL("initWithTitle:"), self->title.get());
    }
    return self->navigationItem;
}

// Does nothing until editButtonItem has been asked for. Otherwise it shows Done and the done style
// while editing, and Edit and the bordered style when not.
void updateEditButton(UIViewControllerObject* self) {
    if (!self->editButtonItem)
        return;
    objc::send<void>(self->editButtonItem, OBJC_SEL("setTitle:"), ns::str(self->editing ? "Done" : "Edit"));
    objc::send<void>(self->editButtonItem, OBJC_SEL("setStyle:"),
                     self->editing ? UIBarButtonItemStyleDone : UIBarButtonItemStyleBordered);
}

} // namespace

// Registers the class on top of UIResponder; build runs last, after every method is added.
void installViewControllerClass(Runtime& rt) {
    ClassBuilder b(rt, "UIViewController", "UIResponder");
    b.native<UIViewControllerObject>();

    // Forwards by message, so a subclass that overrides initWithNibName:bundle: still runs.
    b.method("init", [](UIViewControllerObject* self, SEL) {
        return objc::send<Ref<>>(self, OBJC_SEL("initWithNibName:bundle:"), nullptr, nullptr);
    });
    // Ignores both arguments and returns self; nibName, nibBundle and storyboard are always nil.
    b.method("initWithNibName:bundle:",
             [](UIViewControllerObject* self, SEL, id, id) { return Ref<>(self); });
    b.method("nibName", [](UIViewControllerObject*, SEL) { return Ref<>(); });
    b.method("nibBundle", [](UIViewControllerObject*, SEL) { return Ref<>(); });
    b.method("storyboard", [](UIViewControllerObject*, SEL) { return Ref<>(); });

    // ---- the view -----------------------------------------------------------------------------
    b.method("view", [](UIViewControllerObject* self, SEL) -> Ref<> {
        // loadingView stops re-entry: a call to view from within loadView returns the current,
        // possibly nil, view instead of recursing. The flag is reset when loadView throws, so a
        // later call can try again.
        if (!self->view && !self->loadingView) {
            self->loadingView = true;
            try {
                objc::send<void>(self, OBJC_SEL("loadView"));
            } catch (...) {
                self->loadingView = false;
                throw;
            }
            self->loadingView = false;
            // viewDidLoad runs only after loadView has actually set a view; otherwise this raises
            // a crash naming the class.
            if (!self->view)
                throw objc::Crash(std::string("-[") + objc::object_getClassName(self) +
                                  " loadView] did not set the view");
            objc::send<void>(self, OBJC_SEL("viewDidLoad"));
        }
        return self->view;
    });
    b.method("setView:", [](UIViewControllerObject* self, SEL, id view) {
        // The old view's back-pointer is cleared only while it still names this controller, so a
        // view already handed to another controller keeps its new owner.
        if (auto* old = asView(self->view.get()); old && old->viewController.lock().get() == self)
            old->viewController = nullptr;
        self->view = view;
        if (auto* v = asView(view))
            v->viewController = self;
    });
    b.method("isViewLoaded", [](UIViewControllerObject* self, SEL) -> BOOL { return self->view != nullptr; });
    // The default view is a plain UIView with the screen bounds. It is installed through setView:,
    // so the view's back-pointer is set as well.
    b.method("loadView", [](UIViewControllerObject* self, SEL) {
        Ref<> view = allocInitWithFrame("UIView", screenBounds());
        objc::send<void>(self, OBJC_SEL("setView:"), view);
    });
    b.method("viewDidLoad", [](UIViewControllerObject*, SEL) {});
    b.method("viewWillUnload", [](UIViewControllerObject*, SEL) {});
    b.method("viewDidUnload", [](UIViewControllerObject*, SEL) {});
    b.method("didReceiveMemoryWarning", [](UIViewControllerObject*, SEL) {});
    b.method("viewWillAppear:", [](UIViewControllerObject*, SEL, BOOL) {});
    b.method("viewDidAppear:", [](UIViewControllerObject*, SEL, BOOL) {});
    b.method("viewWillDisappear:", [](UIViewControllerObject*, SEL, BOOL) {});
    b.method("viewDidDisappear:", [](UIViewControllerObject*, SEL, BOOL) {});
    b.method("viewWillLayoutSubviews", [](UIViewControllerObject*, SEL) {});
    b.method("viewDidLayoutSubviews", [](UIViewControllerObject*, SEL) {});
    // The next responder is the view's superview. It is nil when the view is not loaded or not in
    // a tree, and reading the field never loads the view.
    b.method("nextResponder", [](UIViewControllerObject* self, SEL) -> Ref<> {
        auto* v = asView(self->view.get());
        return v ? Ref<>(v->superview) : nullptr;
    });

    // ---- title and bar items ------------------------------------------------------------------
    b.method("title", [](UIViewControllerObject* self, SEL) { return self->title; });
    // The title is copied, then pushed only to items that already exist; items made later take the
    // title when they are created.
    b.method("setTitle:", [](UIViewControllerObject* self, SEL, id title) {
        self->title = copyOf(title);
        if (self->navigationItem)
            objc::send<void>(self->navigationItem, OBJC_SEL("setTitle:"), self->title.get());
        if (self->tabBarItem)
            objc::send<void>(self->tabBarItem, OBJC_SEL("setTitle:"), self->title.get());
    });
    b.method("navigationItem", [](UIViewControllerObject* self, SEL) { return makeNavigationItem(self); });
    // Created on first request with the current title, no image and tag 0.
    b.method("tabBarItem", [](UIViewControllerObject* self, SEL) {
        if (!self->tabBarItem) {
            Ref<> item = objc::send<Ref<>>(classNamed("UITabBarItem"), OBJC_SEL("alloc"));
            self->tabBarItem = objc::send<Ref<>>(item, OBJC_SEL("initWithTitle:image:tag:"),
                                                 self->title.get(), nullptr, NSInteger{0});
        }
        return self->tabBarItem;
    });
    b.method("setTabBarItem:", [](UIViewControllerObject* self, SEL, id item) { self->tabBarItem = item; });
    // Created on first request with self as target, then updated at once, so its title and style
    // match an editing state set before the item existed.
    b.method("editButtonItem", [](UIViewControllerObject* self, SEL) {
        if (!self->editButtonItem) {
            Ref<> item = objc::send<Ref<>>(classNamed("UIBarButtonItem"), OBJC_SEL("alloc"));
            self->editButtonItem =
                objc::send<Ref<>>(item, OBJC_SEL("initWithTitle:style:target:action:"), ns::str("Edit"),
                                  UIBarButtonItemStyleBordered, self, OBJC_SEL("_editButtonItemTapped:"));
            updateEditButton(self);
        }
        return self->editButtonItem;
    });
    // Toggles editing through a message, with animation, so subclass overrides of
    // setEditing:animated: run.
    b.method("_editButtonItemTapped:", [](UIViewControllerObject* self, SEL, id) {
        objc::send<void>(self, OBJC_SEL("setEditing:animated:"), !self->editing, true);
    });
    b.method("isEditing", [](UIViewControllerObject* self, SEL) -> BOOL { return self->editing; });
    b.method("setEditing:", [](UIViewControllerObject* self, SEL, BOOL editing) {
        objc::send<void>(self, OBJC_SEL("setEditing:animated:"), editing, false);
    });
    // The animated argument is ignored; only the flag and the edit button change.
    b.method("setEditing:animated:", [](UIViewControllerObject* self, SEL, BOOL editing, BOOL) {
        self->editing = editing;
        updateEditButton(self);
    });
    b.method("hidesBottomBarWhenPushed",
             [](UIViewControllerObject* self, SEL) -> BOOL { return self->hidesBottomBarWhenPushed; });
    b.method("setHidesBottomBarWhenPushed:",
             [](UIViewControllerObject* self, SEL, BOOL v) { self->hidesBottomBarWhenPushed = v; });

    // ---- containment --------------------------------------------------------------------------
    b.method("parentViewController", [](UIViewControllerObject* self, SEL) { return Ref<>(self->parent); });
    // Finds the nearest ancestor of that class through the parent chain, and nil when there is
    // none; splitViewController is always nil.
    b.method("navigationController", [](UIViewControllerObject* self, SEL) {
        return Ref<>(ancestorOfClass(self, "UINavigationController"));
    });
    b.method("tabBarController", [](UIViewControllerObject* self, SEL) {
        return Ref<>(ancestorOfClass(self, "UITabBarController"));
    });
    b.method("splitViewController", [](UIViewControllerObject*, SEL) { return Ref<>(); });
    // Returns a snapshot array; later containment changes do not alter it.
    b.method("childViewControllers",
             [](UIViewControllerObject* self, SEL) { return Ref<>(ns::makeArray(self->children)); });
    // Non-controllers are ignored. willMoveToParentViewController: is sent before the child is
    // attached at the end of the list, and didMove is not sent here.
    b.method("addChildViewController:", [](UIViewControllerObject* self, SEL, id child) {
        if (!asViewController(child))
            return;
        objc::send<void>(child, OBJC_SEL("willMoveToParentViewController:"), self);
        attachChild(self, child, self->children.size());
    });
    // Detaches first, then sends didMoveToParentViewController: with nil; willMove with nil is not
    // sent here.
    b.method("removeFromParentViewController", [](UIViewControllerObject* self, SEL) {
        if (!self->parent)
            return;
        detachChild(self);
        objc::send<void>(self, OBJC_SEL("didMoveToParentViewController:"), nullptr);
    });
    b.method("willMoveToParentViewController:", [](UIViewControllerObject*, SEL, id) {});
    b.method("didMoveToParentViewController:", [](UIViewControllerObject*, SEL, id) {});
    b.method("isMovingToParentViewController",
             [](UIViewControllerObject* self, SEL) -> BOOL { return self->movingToParent; });
    b.method("isMovingFromParentViewController",
             [](UIViewControllerObject* self, SEL) -> BOOL { return self->movingFromParent; });

    // ---- presentation -------------------------------------------------------------------------
    b.method("presentViewController:animated:completion:", [](UIViewControllerObject* self, SEL,
                                                              id controller, BOOL animated, id completion) {
        // A nil or non-controller argument raises a crash.
        auto* vc = asViewController(controller);
        if (!vc)
            throw objc::Crash(
                std::string("Application tried to present a nil modal view controller on target <") +
                objc::object_getClassName(self) + ">.");
        // When something is already presented, this logs a warning and returns without running the
        // completion.
        if (self->presented) {
            systemLog("Warning: Attempt to present " + textOf(describe(controller)) + " on " +
                      textOf(describe(self)) + " which is already presenting " +
                      textOf(describe(self->presented)));
            return;
        }
        // A controller that already has a presenter, or self, cannot be presented and raises a
        // crash.
        if (vc->presenting.lock() || vc == self)
            throw objc::Crash(std::string("Application tried to present modally an active controller <") +
                              objc::object_getClassName(self) + ">.");
        // Links both ways; the presenter holds the presented controller strongly, while the back
        // link is weak.
        self->presented = controller;
        vc->presenting = self;
        vc->beingPresented = true;
        // The completion is held by the closure; beingPresented is cleared before the completion
        // runs.
        updateAppearance(animated, [vcRef = Ref<>(controller), completion = Ref<>(completion)] {
            asViewController(vcRef.get())->beingPresented = false;
            runCompletion(completion);
        });
    });
    // On the presenter it dismisses what it presents; on a presented controller that presents
    // nothing, its presenter dismisses it.
    b.method("dismissViewControllerAnimated:completion:",
             [](UIViewControllerObject* self, SEL, BOOL animated, id completion) {
                 if (self->presented) {
                     dismissPresentation(self, animated, completion);
                     return;
                 }
                 // When self is neither presenting nor presented, the completion runs at once.
                 if (Ref<> presenter = self->presenting.lock()) {
                     dismissPresentation(asViewController(presenter.get()), animated, completion);
                     return;
                 }
                 runCompletion(completion);
             });
    // Forwards by message, so overrides of the newer selector also serve this one.
    b.method("presentModalViewController:animated:",
             [](UIViewControllerObject* self, SEL, id controller, BOOL animated) {
                 objc::send<void>(self, OBJC_SEL("presentViewController:animated:completion:"), controller,
                                  animated, nullptr);
             });
    b.method("dismissModalViewControllerAnimated:", [](UIViewControllerObject* self, SEL, BOOL animated) {
        objc::send<void>(self, OBJC_SEL("dismissViewControllerAnimated:completion:"), animated, nullptr);
    });
    // modalViewController reads the same presented field.
    b.method("presentedViewController", [](UIViewControllerObject* self, SEL) { return self->presented; });
    b.method("modalViewController", [](UIViewControllerObject* self, SEL) { return self->presented; });
    b.method("presentingViewController",
             [](UIViewControllerObject* self, SEL) { return self->presenting.lock(); });
    b.method("isBeingPresented",
             [](UIViewControllerObject* self, SEL) -> BOOL { return self->beingPresented; });
    b.method("isBeingDismissed",
             [](UIViewControllerObject* self, SEL) -> BOOL { return self->beingDismissed; });
    b.method("modalTransitionStyle",
             [](UIViewControllerObject* self, SEL) { return self->modalTransitionStyle; });
    b.method("setModalTransitionStyle:",
             [](UIViewControllerObject* self, SEL, NSInteger v) { self->modalTransitionStyle = v; });
    b.method("modalPresentationStyle",
             [](UIViewControllerObject* self, SEL) { return self->modalPresentationStyle; });
    b.method("setModalPresentationStyle:",
             [](UIViewControllerObject* self, SEL, NSInteger v) { self->modalPresentationStyle = v; });
    b.method("definesPresentationContext",
             [](UIViewControllerObject* self, SEL) -> BOOL { return self->definesPresentationContext; });
    b.method("setDefinesPresentationContext:",
             [](UIViewControllerObject* self, SEL, BOOL v) { self->definesPresentationContext = v; });

    // ---- orientation --------------------------------------------------------------------------
    b.method("interfaceOrientation", [](UIViewControllerObject*, SEL) -> NSInteger { return 1; });
    b.method("shouldAutorotate", [](UIViewControllerObject*, SEL) -> BOOL { return YES; });
    // The orientation mask depends only on the device idiom.
    b.method("supportedInterfaceOrientations", [](UIViewControllerObject*, SEL) -> NSUInteger {
        return currentProfile().idiom == sim::Idiom::Pad ? 30 : 26;
    });
    b.method("shouldAutorotateToInterfaceOrientation:",
             [](UIViewControllerObject*, SEL, NSInteger o) -> BOOL { return o == 1; });

    // ---- iOS 7 ----------------------------------------------------------------------------------
    if (isIOS7()) {
        // These selectors are installed only when isIOS7() holds; the status bar ones return fixed
        // defaults and the update request does nothing.
        b.method("edgesForExtendedLayout",
                 [](UIViewControllerObject* self, SEL) { return self->edgesForExtendedLayout; });
        b.method("setEdgesForExtendedLayout:",
                 [](UIViewControllerObject* self, SEL, NSUInteger v) { self->edgesForExtendedLayout = v; });
        b.method("extendedLayoutIncludesOpaqueBars", [](UIViewControllerObject* self, SEL) -> BOOL {
            return self->extendedLayoutIncludesOpaqueBars;
        });
        b.method("setExtendedLayoutIncludesOpaqueBars:", [](UIViewControllerObject* self, SEL, BOOL v) {
            self->extendedLayoutIncludesOpaqueBars = v;
        });
        b.method("automaticallyAdjustsScrollViewInsets", [](UIViewControllerObject* self, SEL) -> BOOL {
            return self->automaticallyAdjustsScrollViewInsets;
        });
        b.method("setAutomaticallyAdjustsScrollViewInsets:", [](UIViewControllerObject* self, SEL, BOOL v) {
            self->automaticallyAdjustsScrollViewInsets = v;
        });
        b.method("preferredStatusBarStyle", [](UIViewControllerObject*, SEL) -> NSInteger { return 0; });
        b.method("prefersStatusBarHidden", [](UIViewControllerObject*, SEL) -> BOOL { return NO; });
        b.method("setNeedsStatusBarAppearanceUpdate", [](UIViewControllerObject*, SEL) {});
    }
    // Always reports YES, and the setter discards its argument.
    b.method("wantsFullScreenLayout", [](UIViewControllerObject*, SEL) -> BOOL { return YES; });
    b.method("setWantsFullScreenLayout:", [](UIViewControllerObject*, SEL, BOOL) {});
    b.build();
}

} // namespace uikit
