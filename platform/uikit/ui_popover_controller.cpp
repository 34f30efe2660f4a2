/*
 * Runs UIPopoverController and its two private views. present converts the anchor rect into window
 * coordinates, lets place pick an arrow side and a frame, then adds to the window a clear dimming
 * view over its whole bounds and a panel holding the content controller's view, and records the
 * popover in the process state's popovers list. A touch that ends on the dimming view goes to
 * tappedOutside, which asks the delegate and may dismiss. dismiss removes both views, drops the
 * list entry and calls updateAppearance. popoverContentsIn reads that list window by window, and
 * viewOfBarButtonItem finds an item's view among its navigation bar's content views.
 */
#include "uikit/ui_popover_controller.h"

#include "uikit/appearance.h"
#include "uikit/process_link.h"
#include "uikit/ui_bar_item.h"
#include "uikit/ui_color.h"
#include "uikit/ui_navigation_bar.h"
#include "uikit/ui_window.h"
#include "uikit/uikit_state.h"
#include "uikit/uikit_support.h"

#include <algorithm>

namespace uikit {

namespace {

using Popover = UIPopoverControllerObject;

constexpr double kWindowMargin = 10;
constexpr double kStatusBarHeight = 20;

// The view over the rest of the window while a popover is up: a tap there closes it.
struct DimmingViewObject : UIViewObject {
    objc::Weak<> popover;
};

// The room around the anchor, and the panel's frame on one side of it.
struct Room {
    double top, bottom, left, right; // the window's usable edges
};

// Example: a 768 x 1024 window at the origin with the status bar shown gives top max(20, 10) = 20,
// bottom 1014, left 10 and right 758; with the status bar hidden, top is 10.
Room roomIn(UIWindowObject* window) {
    CGRect b = window->bounds();
    UIKitState* state = processState();
    double top = state && state->statusBarHidden ? 0 : kStatusBarHeight;
    return {std::max(top, b.origin.y + kWindowMargin), b.origin.y + b.size.height - kWindowMargin,
            b.origin.x + kWindowMargin, b.origin.x + b.size.width - kWindowMargin};
}

// The arrow points at the anchor, so an up arrow means the panel lies below it and the room is
// measured down to the bottom edge. The default case covers the right arrow and any other value.
double space(const Room& room, const CGRect& a, objc::NSUInteger direction) {
    switch (direction) {
    case UIPopoverArrowDirectionUp:
        return room.bottom - (a.origin.y + a.size.height);
    case UIPopoverArrowDirectionDown:
        return a.origin.y - room.top;
    case UIPopoverArrowDirectionLeft:
        return room.right - (a.origin.x + a.size.width);
    default:
        return a.origin.x - room.left;
    }
}

double clampTo(double v, double low, double high) {
    return std::max(low, std::min(v, high));
}

// The size is first capped by the room and centred on the anchor's midpoint, clamped inside the
// room; on the arrow's side the extent is then cut to the space available. Example: for an anchor
// {100, 100, 40, 30} and an up arrow, the panel starts at y 130 and its height is at most 1014 -
// 130 = 884.
CGRect frameOn(const Room& room, const CGRect& a, objc::NSUInteger direction, CGSize size) {
    double w = std::min(size.width, room.right - room.left);
    double h = std::min(size.height, room.bottom - room.top);
    double midX = a.origin.x + a.size.width / 2, midY = a.origin.y + a.size.height / 2;
    double x = clampTo(midX - w / 2, room.left, room.right - w);
    double y = clampTo(midY - h / 2, room.top, room.bottom - h);
    double available = std::max(0.0, space(room, a, direction));
    switch (direction) {
    case UIPopoverArrowDirectionUp:
        h = std::min(h, available);
        return {{x, a.origin.y + a.size.height}, {w, h}};
    case UIPopoverArrowDirectionDown:
        h = std::min(h, available);
        return {{x, a.origin.y - h}, {w, h}};
    case UIPopoverArrowDirectionLeft:
        w = std::min(w, available);
        return {{a.origin.x + a.size.width, y}, {w, h}};
    case UIPopoverArrowDirectionRight:
        w = std::min(w, available);
        return {{a.origin.x - w, y}, {w, h}};
    default: // no arrow: centred on the anchor
        return {{x, y}, {w, h}};
    }
}

// The side of the anchor the panel goes to, and its frame there.
std::pair<objc::NSUInteger, CGRect> place(UIWindowObject* window, const CGRect& anchor,
                                          objc::NSUInteger permitted, CGSize size) {
    Room room = roomIn(window);
    // The first permitted side, in this order, whose space fits the whole panel wins at once;
    // otherwise the permitted side with the most space is used, and its frame gets cut.
    const objc::NSUInteger order[] = {UIPopoverArrowDirectionUp, UIPopoverArrowDirectionDown,
                                      UIPopoverArrowDirectionLeft, UIPopoverArrowDirectionRight};
    objc::NSUInteger best = UIPopoverArrowDirectionUnknown;
    // Only a side with positive space can become the best. If none has any, the direction stays
    // unknown and frameOn centres the panel on the anchor.
    double bestSpace = 0; // a side needs some room to be taken
    for (objc::NSUInteger d : order) {
        if (!(permitted & d))
            continue;
        double s = space(room, anchor, d);
        bool vertical = d == UIPopoverArrowDirectionUp || d == UIPopoverArrowDirectionDown;
        if (s >= (vertical ? size.height : size.width))
            return {d, frameOn(room, anchor, d, size)};
        if (s > bestSpace) {
            bestSpace = s;
            best = d;
        }
    }
    return {best, frameOn(room, anchor, best, size)};
}

void removeViews(Popover* self) {
    // Each reference is moved out of its field before removeFromSuperview, so the fields are
    // already empty while that message runs.
    for (Ref<>* v : {&self->popoverView, &self->dimmingView})
        if (Ref<> view = std::move(*v))
            objc::send<void>(view, OBJC_SEL("removeFromSuperview"));
    self->window = nullptr;
    self->arrowDirection = UIPopoverArrowDirectionUnknown;
}

void forget(Popover* self) {
    if (UIKitState* state = processState()) {
        auto& list = state->popovers;
        // Removes every entry for this popover.
        list.erase(
            std::remove_if(list.begin(), list.end(), [self](const Ref<>& p) { return p.get() == self; }),
            list.end());
    }
}

void dismiss(Popover* self, bool animated) {
    // Does nothing when the popover is not shown.
    if (!self->popoverView)
        return;
    // The list entry holds the popover, so it is held here before forget drops that entry.
    Ref<> keep(self);
    removeViews(self);
    forget(self);
    updateAppearance(animated);
}

void present(Popover* self, UIViewObject* anchorView, CGRect rect, objc::NSUInteger permitted,
             bool animated) {
    UIWindowObject* window = anchorView ? anchorView->window() : nullptr;
    // A nil anchor also ends here, for example when a bar button item's view was not found.
    if (!window)
        throw objc::Crash("Popovers cannot be presented from a view which does not have a window.");
    if (!self->contentViewController)
        throw objc::Crash("-[UIPopoverController presentPopoverFromRect:inView:permittedArrowDirections:"
                          "animated:] called with a popover controller without a content view controller.");
    Ref<> keep(self);
    // Presenting again first takes down the old views and list entry, so the list holds this
    // popover only once.
    if (self->popoverView) {
        removeViews(self);
        forget(self);
    }
    self->anchor = convertRect(anchorView, rect, window);
    auto [direction, frame] =
        place(window, self->anchor, permitted ? permitted : UIPopoverArrowDirectionAny, self->contentSize);
    self->arrowDirection = direction;
    self->window = window;

    Ref<> dimming = allocInitWithFrame("_UIPopoverDimmingView", window->bounds());
    objc::native_cast<DimmingViewObject>(dimming.get())->popover = self;
    // The dimming view is clear and covers the whole window, so taps outside the panel land on it.
    asView(dimming.get())->backgroundColor = makeColor(0, 0, 0, 0);
    Ref<> panel = allocInitWithFrame("_UIPopoverView", frame);
    auto* p = asPopoverView(panel.get());
    p->arrowDirection = direction;
    p->anchor = self->anchor;
    p->backgroundColor = makeColor(0.97, 0.97, 0.97, 1);
    p->clipsToBounds = true;
    Ref<> content = viewOf(self->contentViewController.get());
    if (auto* v = asView(content.get())) {
        // The content view fills the panel, with its origin at the panel's origin.
        CGRect bounds{{0, 0}, frame.size};
        if (v->frame != bounds)
            objc::send<void>(v, OBJC_SEL("setFrame:"), bounds);
        objc::send<void>(panel, OBJC_SEL("addSubview:"), v);
    }
    // The dimming view goes in first, so the panel lies above it.
    objc::send<void>(window, OBJC_SEL("addSubview:"), dimming.get());
    objc::send<void>(window, OBJC_SEL("addSubview:"), panel.get());
    self->dimmingView = dimming;
    self->popoverView = panel;
    if (UIKitState* state = processState())
        state->popovers.push_back(Ref<>(self));
    updateAppearance(animated);
}

// A tap outside: the delegate may keep the popover up; else it closes and the delegate hears.
void tappedOutside(Popover* self) {
    Ref<> keep(self);
    // The delegate is taken before dismissing, so it still hears the did-dismiss message
    // afterwards.
    Ref<> delegate = self->delegate.lock();
    SEL should = OBJC_SEL("popoverControllerShouldDismissPopover:");
    // Only an explicit NO keeps the popover up; with no delegate, or no such method, it closes.
    if (delegate && objc::objc_responds(delegate, should) && !objc::send<bool>(delegate, should, self))
        return;
    dismiss(self, true);
    // Did-dismiss is sent only after a tap outside; dismissPopoverAnimated: does not send it.
    SEL did = OBJC_SEL("popoverControllerDidDismissPopover:");
    if (delegate && objc::objc_responds(delegate, did))
        objc::send<void>(delegate, did, self);
}

} // namespace

// The unknown direction and any combination of bits give "none".
const char* popoverArrowName(objc::NSUInteger direction) {
    switch (direction) {
    case UIPopoverArrowDirectionUp:
        return "up";
    case UIPopoverArrowDirectionDown:
        return "down";
    case UIPopoverArrowDirectionLeft:
        return "left";
    case UIPopoverArrowDirectionRight:
        return "right";
    default:
        return "none";
    }
}

// Content controllers of the popovers shown in the given window, in the order they were presented;
// entries without a content controller are skipped.
std::vector<UIViewControllerObject*> popoverContentsIn(UIWindowObject* window) {
    std::vector<UIViewControllerObject*> contents;
    UIKitState* state = processState();
    if (!state)
        return contents;
    for (const Ref<>& r : state->popovers)
        if (auto* p = asPopoverController(r.get()); p && p->window == window)
            if (auto* vc = asViewController(p->contentViewController.get()))
                contents.push_back(vc);
    return contents;
}

// Searches the views the item's navigation bar built at its last layout, keeping only those still
// in that bar. A view matches if it is the item's custom view, or a bar item button whose weak
// item is this item; otherwise the result is null.
UIViewObject* viewOfBarButtonItem(id item) {
    auto* bi = asBarButtonItem(item);
    if (!bi)
        return nullptr;
    Ref<> barRef = bi->bar.lock();
    auto* bar = asNavigationBar(barRef.get());
    if (!bar)
        return nullptr;
    for (const Ref<>& v : bar->contentViews) {
        auto* view = asView(v.get());
        if (!view || view->superview != bar)
            continue;
        if (v.get() == bi->customView.get())
            return view;
        if (auto* b = objc::native_cast<UIBarItemButtonObject>(v.get()); b && b->item.lock().get() == item)
            return view;
    }
    return nullptr;
}

void installPopoverControllerClass(Runtime& rt) {
    ClassBuilder view(rt, "_UIPopoverView", "UIView");
    view.native<UIPopoverViewObject>();
    view.build();

    ClassBuilder dimming(rt, "_UIPopoverDimmingView", "UIView");
    dimming.native<DimmingViewObject>();
    // Touch beginnings are swallowed; the popover reacts only when the touch ends.
    dimming.method("touchesBegan:withEvent:", [](DimmingViewObject*, SEL, id, id) {});
    dimming.method("touchesEnded:withEvent:", [](DimmingViewObject* self, SEL, id, id) {
        Ref<> popover = self->popover.lock();
        if (auto* p = asPopoverController(popover.get()))
            tappedOutside(p);
    });
    dimming.build();

    // The controllers that show an action sheet and the Open-In menu in a popover on a pad.
    ClassBuilder(rt, "_UIActionSheetHostingController", "UIViewController").build();
    ClassBuilder(rt, "_UIDocumentInteractionMenuController", "UIViewController").build();

    ClassBuilder b(rt, "UIPopoverController", "NSObject");
    b.native<Popover>();
    b.method("initWithContentViewController:", [](Popover* self, SEL, id content) -> Ref<> {
        // Creating one crashes unless the device profile's idiom is pad.
        if (currentProfile().idiom != sim::Idiom::Pad)
            throw objc::Crash("-[UIPopoverController initWithContentViewController:] called when not running "
                              "under UIUserInterfaceIdiomPad.");
        self->contentViewController = content;
        return Ref<>(self);
    });
    b.method("contentViewController", [](Popover* self, SEL) { return self->contentViewController; });
    b.method("setContentViewController:",
             [](Popover* self, SEL, id content) { self->contentViewController = content; });
    // The animated flag is not used, and a panel already shown keeps its old content until it is
    // presented again.
    b.method("setContentViewController:animated:",
             [](Popover* self, SEL, id content, BOOL) { self->contentViewController = content; });
    b.method("delegate", [](Popover* self, SEL) { return self->delegate.lock(); });
    b.method("setDelegate:", [](Popover* self, SEL, id d) { self->delegate = d; });
    b.method("popoverContentSize", [](Popover* self, SEL) { return self->contentSize; });
    b.method("setPopoverContentSize:", [](Popover* self, SEL, CGSize s) { self->contentSize = s; });
    // The size is only stored; it takes effect at the next present.
    b.method("setPopoverContentSize:animated:",
             [](Popover* self, SEL, CGSize s, BOOL) { self->contentSize = s; });
    // Visible exactly while a panel exists.
    b.method("isPopoverVisible", [](Popover* self, SEL) -> BOOL { return self->popoverView != nullptr; });
    b.method("popoverArrowDirection", [](Popover* self, SEL) { return self->arrowDirection; });
    b.method("presentPopoverFromRect:inView:permittedArrowDirections:animated:",
             [](Popover* self, SEL, CGRect rect, id inView, objc::NSUInteger directions, BOOL animated) {
                 present(self, asView(inView), rect, directions, animated);
             });
    b.method("presentPopoverFromBarButtonItem:permittedArrowDirections:animated:",
             [](Popover* self, SEL, id item, objc::NSUInteger directions, BOOL animated) {
                 UIViewObject* anchor = viewOfBarButtonItem(item);
                 // The anchor rect is the bounds of the item's view, so the arrow points at the
                 // whole button.
                 present(self, anchor, anchor ? anchor->bounds() : CGRect{}, directions, animated);
             });
    b.method("dismissPopoverAnimated:", [](Popover* self, SEL, BOOL animated) { dismiss(self, animated); });
    b.build();
}

} // namespace uikit
