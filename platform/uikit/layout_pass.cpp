#include "uikit/layout_pass.h"

#include "uikit/process_link.h"
#include "uikit/ui_label.h"
#include "uikit/ui_view.h"
#include "uikit/ui_window.h"
#include "uikit/uikit_state.h"
#include "uikit/uikit_support.h"

#include <string>

namespace uikit {

namespace {

// A pass ends after this many rounds even when layoutSubviews keeps asking for more (a view
// that resizes itself on every layout); the rest waits for the next pass.
constexpr int kMaxRounds = 16;

bool anyNeedsLayout(UIViewObject* view) {
    if (view->needsLayout)
        return true;
    for (const Ref<>& sub : view->subviews)
        if (anyNeedsLayout(asView(sub)))
            return true;
    return false;
}

void layoutOnce(UIViewObject* view) {
    Ref<> keep(view);
    if (view->needsLayout) {
        // A controller's view tells its controller around its own layout.
        Ref<> controller = view->viewController.lock();
        if (controller)
            objc::send<void>(controller, OBJC_SEL("viewWillLayoutSubviews"));
        objc::send<void>(view, OBJC_SEL("layoutSubviews"));
        if (controller)
            objc::send<void>(controller, OBJC_SEL("viewDidLayoutSubviews"));
        // Cleared afterwards: what a view does to itself while it lays itself out (adding
        // subviews, say) does not lay it out again.
        view->needsLayout = false;
    }
    // layoutSubviews may change the subviews: walk a snapshot of those still attached.
    std::vector<Ref<>> subs = view->subviews;
    for (const Ref<>& sub : subs)
        if (auto* v = asView(sub); v && v->superview == view)
            layoutOnce(v);
}

// Draws the labels that show: not hidden, not nearly transparent, with an area.
void displayLabels(UIViewObject* view) {
    if (view->hidden || view->alpha < 0.01)
        return;
    Ref<> keep(view);
    if (asLabel(view) && view->frame.size.width > 0 && view->frame.size.height > 0)
        objc::send<void>(view, OBJC_SEL("drawRect:"), view->bounds());
    std::vector<Ref<>> subs = view->subviews;
    for (const Ref<>& sub : subs)
        if (auto* v = asView(sub); v && v->superview == view)
            displayLabels(v);
}

} // namespace

void requestLayoutPass() {
    UIKitState* state = processState();
    if (!state || state->layoutPassScheduled || state->layoutPassRunning)
        return;
    state->layoutPassScheduled = true;
    enqueueMain([] { runLayoutPass(); });
}

void layoutViewTree(UIViewObject* root) {
    if (!root)
        return;
    for (int round = 0; round < kMaxRounds && anyNeedsLayout(root); ++round)
        layoutOnce(root);
}

void runLayoutPass() {
    UIKitState* state = processState();
    if (!state)
        return;
    state->layoutPassScheduled = false;
    state->layoutPassRunning = true;
    std::vector<Ref<>> windows = state->windows;
    try {
        for (const Ref<>& w : windows)
            if (auto* window = asView(w))
                layoutViewTree(window);
        for (const Ref<>& w : windows)
            if (auto* window = asView(w))
                displayLabels(window);
    } catch (...) {
        state->layoutPassRunning = false;
        throw;
    }
    state->layoutPassRunning = false;
    for (const Ref<>& w : windows)
        if (auto* window = asView(w); window && anyNeedsLayout(window)) {
            // Not rescheduled: a view that asks for layout at every layout would otherwise keep
            // the main queue busy for ever. Its next change asks for a pass again.
            systemLog("UIKit: layout did not settle after " + std::to_string(kMaxRounds) + " rounds");
            break;
        }
}

} // namespace uikit
