/*
 * Works out, window by window, which view controllers are on screen, moves their views into or out
 * of the window, and sends appearance callbacks by comparing the result with the list kept in the
 * UIKit state. updateAppearance queues every request and drains the queue one update at a time, so
 * a request made from inside a callback runs after the current one; during launch it only places
 * views. updateOnce sends the will-callbacks at once and leaves the did-callbacks to
 * scheduleTransitionEnd. uikitManaging is raised around each subview change the engine makes
 * itself.
 */
#include "uikit/appearance.h"

#include "uikit/layout_pass.h"
#include "uikit/process_link.h"
#include "uikit/transition.h"
#include "uikit/ui_popover_controller.h"
#include "uikit/ui_view_controller.h"
#include "uikit/ui_window.h"
#include "uikit/uikit_state.h"
#include "uikit/uikit_support.h"

#include <algorithm>
#include <set>

namespace uikit {

namespace {

// Caps the chain of presentations followed from one top controller; together with the repeat check
// in syncWindow it ends the walk even if presentations form a loop.
constexpr std::size_t kMaxPresentationDepth = 64;

// Depth-first with each parent before its children, so vc is always the first entry and parents
// precede what they show.
void collectTree(UIViewControllerObject* vc, std::vector<UIViewControllerObject*>& out) {
    out.push_back(vc);
    for (UIViewControllerObject* child : vc->visibleChildren())
        collectTree(child, out);
}

// The controller presented from `vc` or from one of the children it shows.
UIViewControllerObject* presentedFrom(UIViewControllerObject* vc) {
    // Scans vc, then its shown children in tree order, and answers the first presented controller
    // it meets; a presentation made from vc itself wins over one made from a child.
    std::vector<UIViewControllerObject*> tree;
    collectTree(vc, tree);
    for (UIViewControllerObject* node : tree)
        if (auto* p = asViewController(node->presented.get()))
            return p;
    return nullptr;
}

// A controller whose view is not a view changes nothing. The frame is applied only when one is
// passed and differs. A view that is already a direct subview of the window is not re-added.
// atBottom inserts at index 0, so the root's view stays behind views added later.
void placeInWindow(UIWindowObject* window, UIViewControllerObject* vc, const CGRect* frame, bool atBottom) {
    Ref<> view = viewOf(vc);
    auto* v = asView(view.get());
    if (!v)
        return;
    if (frame && v->frame != *frame)
        objc::send<void>(v, OBJC_SEL("setFrame:"), *frame);
    if (v->superview == window)
        return;
    window->uikitManaging = true;
    // uikitManaging is cleared on both paths, so a throwing send does not leave it set.
    try {
        if (atBottom)
            objc::send<void>(window, OBJC_SEL("insertSubview:atIndex:"), v, NSInteger{0});
        else
            objc::send<void>(window, OBJC_SEL("addSubview:"), v);
    } catch (...) {
        window->uikitManaging = false;
        throw;
    }
    window->uikitManaging = false;
}

// Puts the views of the window's controllers in place; answers the controllers on screen in
// this window, parents first, lower layers first.
std::vector<UIViewControllerObject*> syncWindow(UIWindowObject* window) {
    std::vector<UIViewControllerObject*> visible;
    std::set<UIViewObject*> keep;
    std::vector<UIViewControllerObject*> tops;
    // Top controllers in layer order: the root first, then attached controllers that are still
    // alive (dead weak references are skipped), then popover contents.
    if (auto* root = asViewController(window->rootViewController.get()))
        tops.push_back(root);
    for (const Weak<>& w : window->attachedControllers)
        if (Ref<> c = w.lock())
            if (auto* vc = asViewController(c.get()))
                tops.push_back(vc);
    // The content of a popover lies in the popover's panel, which puts it there itself.
    std::vector<UIViewControllerObject*> inPopovers = popoverContentsIn(window);
    tops.insert(tops.end(), inPopovers.begin(), inPopovers.end());

    CGRect bounds = window->bounds();
    for (UIViewControllerObject* top : tops) {
        std::vector<UIViewControllerObject*> layers{top};
        // layers[0] is top; each later entry was presented from the one before it or from one of
        // its shown children.
        while (layers.size() < kMaxPresentationDepth) {
            UIViewControllerObject* p = presentedFrom(layers.back());
            if (!p || std::find(layers.begin(), layers.end(), p) != layers.end())
                break;
            layers.push_back(p);
        }
        // Searches from the last layer down to index 1 for a full-screen presentation; the highest
        // one hides all beneath it, so placing starts there. Example: layers A, B, C with only B
        // full-screen gives first = 1, and A is neither placed nor counted visible.
        std::size_t first = 0;
        for (std::size_t i = layers.size(); i-- > 1;)
            if (coversFullScreen(layers[i])) {
                first = i;
                break;
            }
        for (std::size_t i = first; i < layers.size(); ++i) {
            UIViewControllerObject* vc = layers[i];
            // The base layer: the root takes the window's bounds and goes to the bottom, an
            // attached controller keeps its frame, and a popover's content is left to its panel.
            if (i == 0) {
                bool isRoot = vc == window->rootViewController.get();
                if (std::find(inPopovers.begin(), inPopovers.end(), vc) == inPopovers.end())
                    placeInWindow(window, vc, isRoot ? &bounds : nullptr, isRoot);
            } else {
                // Presented layers are added in order, so each lies above the one it was presented
                // from.
                CGRect frame = presentationFrame(vc, bounds);
                placeInWindow(window, vc, &frame, false);
            }
            // keep marks views that must stay in the window; visible gains this layer and every
            // child it shows.
            if (auto* v = asView(vc->view.get()))
                keep.insert(v);
            collectTree(vc, visible);
        }
    }
    // Views of controllers that are no longer shown here leave the window.
    std::vector<Ref<>> subs = window->subviews;
    // Loops over a copy, since removeFromSuperview changes window->subviews. Only views that still
    // belong to a live controller are removed; views the app added without a controller stay.
    for (const Ref<>& s : subs) {
        auto* v = asView(s.get());
        if (!v || keep.count(v) || !v->viewController.lock())
            continue;
        window->uikitManaging = true;
        objc::send<void>(v, OBJC_SEL("removeFromSuperview"));
        window->uikitManaging = false;
    }
    return visible;
}

bool contains(const std::vector<Ref<>>& list, UIViewControllerObject* vc) {
    return std::any_of(list.begin(), list.end(), [vc](const Ref<>& r) { return r.get() == vc; });
}

std::vector<UIViewControllerObject*> syncVisibleWindows(UIKitState& state) {
    std::vector<UIViewControllerObject*> now;
    // A copy, so changes that the sends during the sync make to state.windows do not disturb this
    // loop.
    std::vector<Ref<>> windows = state.windows;
    for (const Ref<>& w : windows)
        if (auto* window = asWindow(w.get())) {
            auto list = syncWindow(window);
            now.insert(now.end(), list.begin(), list.end());
        }
    return now;
}

void updateOnce(UIKitState& state, bool animated, std::function<void()> afterTransition) {
    std::vector<UIViewControllerObject*> now = syncVisibleWindows(state);
    std::vector<Ref<>> onScreen;
    // The per-window lists can repeat a controller; this keeps the first position of each and
    // holds a strong reference to it.
    for (UIViewControllerObject* vc : now)
        if (!contains(onScreen, vc))
            onScreen.push_back(Ref<>(vc));

    // leaving is in the old list but not the new one, coming the reverse; a controller in both
    // gets no callback. Example: old [A, B] and new [A, C] give leaving [B] and coming [C].
    std::vector<Ref<>> leaving, coming;
    for (const Ref<>& r : state.controllersOnScreen)
        if (!contains(onScreen, asViewController(r.get())))
            leaving.push_back(r);
    for (const Ref<>& r : onScreen)
        if (!contains(state.controllersOnScreen, asViewController(r.get())))
            coming.push_back(r);
    // Stored before any callback runs, so an update that a callback queues compares against this
    // list.
    state.controllersOnScreen = onScreen;

    for (const Ref<>& r : leaving) {
        asViewController(r.get())->appearance = Appearance::Disappearing;
        objc::send<void>(r, OBJC_SEL("viewWillDisappear:"), animated);
    }
    for (const Ref<>& r : coming) {
        auto* vc = asViewController(r.get());
        vc->appearance = Appearance::Appearing;
        // Scroll view insets are adjusted only for controllers that show no child controllers.
        if (vc->visibleChildren().empty())
            adjustScrollViewInsets(vc);
        objc::send<void>(r, OBJC_SEL("viewWillAppear:"), animated);
        // The view is marked for layout after viewWillAppear:, so whatever the callback changed is
        // laid out.
        if (auto* v = asView(vc->view.get()))
            markNeedsLayout(v);
    }
    // With nothing changed and no completion work no transition end is scheduled; a completion
    // alone still waits for one.
    if (leaving.empty() && coming.empty() && !afterTransition)
        return;
    // The closure holds both lists by value, keeping the controllers alive until it runs. A
    // controller whose state a later update changed (say, back to Appearing) is skipped, because
    // that update owns its closing callback.
    scheduleTransitionEnd(animated, [leaving, coming, animated, after = std::move(afterTransition)] {
        for (const Ref<>& r : leaving) {
            auto* vc = asViewController(r.get());
            if (vc->appearance != Appearance::Disappearing)
                continue;
            vc->appearance = Appearance::Disappeared;
            objc::send<void>(r, OBJC_SEL("viewDidDisappear:"), animated);
        }
        for (const Ref<>& r : coming) {
            auto* vc = asViewController(r.get());
            if (vc->appearance != Appearance::Appearing)
                continue;
            vc->appearance = Appearance::Appeared;
            objc::send<void>(r, OBJC_SEL("viewDidAppear:"), animated);
        }
        if (after)
            after();
    });
}

} // namespace

// Places views only: the visible list is dropped, and controllersOnScreen and the appearance
// states stay as they are.
void placeControllerViews(UIWindowObject* window) {
    syncWindow(window);
}

void updateAppearance(bool animated, std::function<void()> afterTransition) {
    UIKitState* state = processState();
    // Without a UIKit state for the process there is nothing to update, and the completion runs at
    // once.
    if (!state) {
        if (afterTransition)
            afterTransition();
        return;
    }
    state->pendingAppearance.push_back({animated, std::move(afterTransition)});
    // During launch the request stays queued for a call made after launch; only the views are
    // placed now.
    if (state->launching && !state->updatingAppearance) {
        // During the launch views go into place at once; the callbacks wait for its end.
        state->updatingAppearance = true;
        try {
            syncVisibleWindows(*state);
        } catch (...) {
            state->updatingAppearance = false;
            throw;
        }
        state->updatingAppearance = false;
        return;
    }
    // A call made from inside a running update only queues its request; the loop below picks it
    // up.
    if (state->updatingAppearance || state->launching)
        return;
    state->updatingAppearance = true;
    try {
        // Requests run in arrival order. Each is removed from the queue before updateOnce runs,
        // because updateOnce can append new ones.
        while (!state->pendingAppearance.empty()) {
            UIKitState::AppearanceRequest request = std::move(state->pendingAppearance.front());
            state->pendingAppearance.erase(state->pendingAppearance.begin());
            updateOnce(*state, request.animated, std::move(request.afterTransition));
        }
    } catch (...) {
        // On a throw every queued request is dropped and its completion never runs.
        state->updatingAppearance = false;
        state->pendingAppearance.clear();
        throw;
    }
    state->updatingAppearance = false;
}

} // namespace uikit
