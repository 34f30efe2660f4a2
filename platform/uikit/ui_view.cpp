/*
 * Implements UIView: the view tree, geometry and coordinate conversion, autoresizing, hit testing,
 * gesture recognizer lists, tint inheritance and block animations. Each view owns its subviews
 * through references while superview is a plain back pointer, so every tree change goes through
 * insertSubview and removeFromSuperview, which keep both sides in step and send the will/did
 * notifications in a fixed order. Geometry changes call markNeedsLayout, which asks for a layout
 * pass only when the view is in a window. Coordinate conversion goes through screen space:
 * toScreen walks up the superviews and fromScreen walks back down.
 */
#include "uikit/ui_view.h"

#include "foundation/array_object.h"
#include "runtime/block.h"
#include "uikit/ca_layer.h"
#include "uikit/layout_pass.h"
#include "uikit/process_link.h"
#include "uikit/ui_color.h"
#include "uikit/ui_gesture_recognizer.h"
#include "uikit/ui_window.h"
#include "uikit/uikit_state.h"
#include "uikit/uikit_support.h"

#include <algorithm>

namespace uikit {

UIViewObject::~UIViewObject() {
    // Subviews and the layer keep plain pointers back to this view, so they are cleared here to
    // stop either from pointing at a destroyed view.
    for (Ref<>& sub : subviews)
        if (auto* v = asView(sub))
            v->superview = nullptr;
    if (auto* l = objc::native_cast<CALayerObject>(layer.get()))
        l->view = nullptr;
}

UIWindowObject* UIViewObject::window() {
    UIViewObject* v = this;
    while (v->superview)
        v = v->superview;
    // The root of the chain is the window only if it is a UIWindow; a detached tree gives null.
    return dynamic_cast<UIWindowObject*>(v);
}

bool UIViewObject::isDescendantOf(const UIViewObject* ancestor) const {
    for (const UIViewObject* v = this; v; v = v->superview)
        if (v == ancestor)
            return true;
    return false;
}

namespace {

// Screen coordinates of a point given in `view`'s coordinates.
CGPoint toScreen(UIViewObject* view, CGPoint p) {
    for (UIViewObject* v = view; v; v = v->superview) {
        // Each level adds its frame origin minus its bounds origin, so a scrolled bounds origin
        // shifts content the other way: frame origin 10 and bounds origin 4 move a point 6 to the
        // right.
        p.x += v->frame.origin.x - v->boundsOrigin.x;
        p.y += v->frame.origin.y - v->boundsOrigin.y;
    }
    return p;
}

CGPoint fromScreen(UIViewObject* view, CGPoint p) {
    std::vector<UIViewObject*> chain;
    for (UIViewObject* v = view; v; v = v->superview)
        chain.push_back(v);
    // The offsets are undone from the root downwards, the reverse of toScreen, so converting a
    // point to screen and back gives it unchanged.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        p.x -= (*it)->frame.origin.x - (*it)->boundsOrigin.x;
        p.y -= (*it)->frame.origin.y - (*it)->boundsOrigin.y;
    }
    return p;
}

// A nil view in the platform's conversions means the window of the other view.
UIViewObject* windowOrNull(UIViewObject* v) {
    return v ? v->window() : nullptr;
}

void forEachInTree(UIViewObject* root, const std::function<void(UIViewObject*)>& f) {
    // The reference keeps the view alive while callbacks run, and the subview list is copied so a
    // callback that adds or removes views does not break the loop.
    Ref<> keep(root);
    f(root);
    std::vector<Ref<>> subs = root->subviews;
    for (const Ref<>& s : subs)
        if (auto* v = asView(s))
            forEachInTree(v, f);
}

void sendToTree(UIViewObject* root, SEL sel) {
    forEachInTree(root, [sel](UIViewObject* v) { objc::send<void>(v, sel); });
}

void sendToTree(UIViewObject* root, SEL sel, id arg) {
    forEachInTree(root, [sel, arg](UIViewObject* v) { objc::send<void>(v, sel, arg); });
}

// Gives up first-responder status when the responder leaves the window with this subtree.
void resignFirstResponderWithin(UIViewObject* root) {
    Ref<> responder = currentFirstResponder();
    // Only a responder inside the moving subtree is asked to resign; one elsewhere keeps its
    // status.
    if (auto* v = asView(responder); v && v->isDescendantOf(root))
        objc::send<bool>(responder, OBJC_SEL("resignFirstResponder"));
}

// The autoresizing mask's answer to a change of the superview's size.
CGRect autoresized(CGRect f, NSUInteger mask, CGSize oldSize, CGSize newSize) {
    auto resize = [](CGFloat& origin, CGFloat& size, CGFloat oldSuper, CGFloat newSuper, bool flexLow,
                     bool flexSize, bool flexHigh) {
        // An unchanged superview size, or a mask with no flexible part on this axis, leaves the
        // frame as it is.
        CGFloat delta = newSuper - oldSuper;
        if (delta == 0)
            return;
        CGFloat parts = (flexLow ? 1 : 0) + (flexSize ? 1 : 0) + (flexHigh ? 1 : 0);
        if (parts == 0)
            return;
        CGFloat low = origin, high = oldSuper - origin - size;
        // The change is shared in proportion to the flexible parts: superview 300 to 400, origin
        // 50, width 100, flexible left and width, gives total 150, so origin grows by 33.3 and
        // width by 66.7. When every flexible part is zero the change is split evenly.
        CGFloat total = (flexLow ? low : 0) + (flexSize ? size : 0) + (flexHigh ? high : 0);
        auto share = [&](bool flex, CGFloat value) {
            if (!flex)
                return CGFloat(0);
            return total > 0 ? delta * value / total : delta / parts;
        };
        origin += share(flexLow, low);
        // The right or bottom margin's share only absorbs change; it moves neither origin nor
        // size.
        size += share(flexSize, size);
    };
    resize(f.origin.x, f.size.width, oldSize.width, newSize.width,
           mask & UIViewAutoresizingFlexibleLeftMargin, mask & UIViewAutoresizingFlexibleWidth,
           mask & UIViewAutoresizingFlexibleRightMargin);
    resize(f.origin.y, f.size.height, oldSize.height, newSize.height,
           mask & UIViewAutoresizingFlexibleTopMargin, mask & UIViewAutoresizingFlexibleHeight,
           mask & UIViewAutoresizingFlexibleBottomMargin);
    return f;
}

void setFrameOf(UIViewObject* self, CGRect frame) {
    CGSize oldSize = self->frame.size;
    self->frame = frame;
    // A move without a size change never resizes subviews or asks for layout.
    if (oldSize == frame.size)
        return;
    if (self->autoresizesSubviews) {
        // Resizing goes through each subview's setFrame:, so the change cascades down through
        // views that themselves autoresize their subviews.
        std::vector<Ref<>> subs = self->subviews;
        for (const Ref<>& s : subs) {
            auto* v = asView(s);
            if (!v || v->autoresizingMask == UIViewAutoresizingNone)
                continue;
            objc::send<void>(v, OBJC_SEL("setFrame:"),
                             autoresized(v->frame, v->autoresizingMask, oldSize, frame.size));
        }
    }
    markNeedsLayout(self);
}

void insertSubview(UIViewObject* self, UIViewObject* view, std::size_t index) {
    if (!view)
        return;
    // Adding a view to itself or to one of its own descendants would make a cycle in the tree, so
    // it throws.
    if (view == self || self->isDescendantOf(view))
        throw objc::Crash("*** -[UIView addSubview:]: Can't add self as subview");
    Ref<> keep(view);
    UIViewObject* oldSuper = view->superview;
    // Reordering within the same superview sends no move notifications; only the position changes.
    if (oldSuper == self) {
        auto& subs = self->subviews;
        auto it = std::find_if(subs.begin(), subs.end(), [view](const Ref<>& r) { return r.get() == view; });
        std::size_t from = static_cast<std::size_t>(it - subs.begin());
        subs.erase(it);
        // The index is counted before the view is taken out, so a later position shifts down by
        // one: with [A, B, C], moving A to index 3 erases it, index becomes 2, and the result is
        // [B, C, A].
        if (index > from)
            --index;
        subs.insert(subs.begin() + static_cast<std::ptrdiff_t>(std::min(index, subs.size())), keep);
        markNeedsLayout(self);
        return;
    }
    UIWindowObject* oldWindow = view->window();
    UIWindowObject* newWindow = self->window();
    objc::send<void>(view, OBJC_SEL("willMoveToSuperview:"), self);
    // Window notifications go to the whole moving subtree, and only when the window really
    // changes.
    if (oldWindow != newWindow)
        sendToTree(view, OBJC_SEL("willMoveToWindow:"), newWindow);
    if (oldSuper) {
        objc::send<void>(oldSuper, OBJC_SEL("willRemoveSubview:"), view);
        auto& subs = oldSuper->subviews;
        subs.erase(
            std::remove_if(subs.begin(), subs.end(), [view](const Ref<>& r) { return r.get() == view; }),
            subs.end());
        view->superview = nullptr;
        if (auto* w = dynamic_cast<UIWindowObject*>(oldSuper))
            windowDidRemoveSubview(w, view);
        markNeedsLayout(oldSuper);
    }
    // The responder resigns before the view joins its new superview, while it is still detached
    // from both windows.
    if (oldWindow && oldWindow != newWindow)
        resignFirstResponderWithin(view);
    view->superview = self;
    auto& subs = self->subviews;
    subs.insert(subs.begin() + static_cast<std::ptrdiff_t>(std::min(index, subs.size())), keep);
    if (oldWindow != newWindow)
        sendToTree(view, OBJC_SEL("didMoveToWindow"));
    objc::send<void>(view, OBJC_SEL("didMoveToSuperview"));
    objc::send<void>(self, OBJC_SEL("didAddSubview:"), view);
    if (auto* w = dynamic_cast<UIWindowObject*>(self))
        windowDidAddSubview(w, view);
    // The added view is marked directly so it lays out on its next pass even when markNeedsLayout
    // finds no window.
    view->needsLayout = true;
    markNeedsLayout(self);
}

std::size_t indexOfSubview(UIViewObject* self, id view) {
    auto& subs = self->subviews;
    auto it = std::find_if(subs.begin(), subs.end(), [view](const Ref<>& r) { return r.get() == view; });
    // When the view is not a subview this gives the subview count, which callers treat as not
    // found.
    return static_cast<std::size_t>(it - subs.begin());
}

void removeFromSuperview(UIViewObject* self) {
    UIViewObject* sup = self->superview;
    if (!sup)
        return;
    // Both references are taken because erasing from the superview's list may drop the last
    // reference to this view.
    Ref<> keep(self);
    Ref<> keepSuper(sup);
    UIWindowObject* window = self->window();
    objc::send<void>(sup, OBJC_SEL("willRemoveSubview:"), self);
    objc::send<void>(self, OBJC_SEL("willMoveToSuperview:"), nullptr);
    // Views already outside a window get no window notifications and have no responder to resign.
    if (window) {
        sendToTree(self, OBJC_SEL("willMoveToWindow:"), nullptr);
        resignFirstResponderWithin(self);
    }
    auto& subs = sup->subviews;
    subs.erase(std::remove_if(subs.begin(), subs.end(), [self](const Ref<>& r) { return r.get() == self; }),
               subs.end());
    self->superview = nullptr;
    if (window)
        sendToTree(self, OBJC_SEL("didMoveToWindow"));
    objc::send<void>(self, OBJC_SEL("didMoveToSuperview"));
    if (auto* w = dynamic_cast<UIWindowObject*>(sup))
        windowDidRemoveSubview(w, self);
    markNeedsLayout(sup);
}

Ref<> viewWithTag(UIViewObject* v, NSInteger tag) {
    // The search checks this view first and then its subviews depth first, back to front, so the
    // first match in that order wins.
    if (v->tag == tag)
        return Ref<>(v);
    for (const Ref<>& s : v->subviews)
        if (auto* sub = asView(s))
            if (Ref<> found = viewWithTag(sub, tag))
                return found;
    return nullptr;
}

Ref<> layerOf(UIViewObject* self) {
    // The layer is made on first request and then kept, and it points back at this view.
    if (!self->layer) {
        self->layer = allocInit("CALayer");
        if (auto* l = objc::native_cast<CALayerObject>(self->layer.get()))
            l->view = self;
    }
    return self->layer;
}

// Animations run their changes at once; completions follow after the duration on the
// device clock, told that they finished.
void runAnimation(id animations, id completion, double delay, double duration) {
    // Completions are always told YES, since changes are never stopped part way.
    auto finish = [completion = Ref<>(completion)] {
        if (completion)
            objc::block_call<void>(completion, true);
    };
    auto start = [animations = Ref<>(animations), finish, duration] {
        if (animations)
            objc::block_call<void>(animations);
        UIKitState* state = processState();
        // With animations off the completion still runs later on the main queue, just with no
        // wait.
        bool animated = state ? state->animationsEnabled : true;
        enqueueMain(finish, animated ? duration : 0);
    };
    if (delay > 0)
        enqueueMain(start, delay);
    else
        start();
}

} // namespace

CGPoint convertPoint(UIViewObject* from, CGPoint point, UIViewObject* to) {
    CGPoint screen = from ? toScreen(from, point) : point;
    // A null side stands for screen space, so converting from null treats the point as already on
    // screen.
    return to ? fromScreen(to, screen) : screen;
}

CGRect convertRect(UIViewObject* from, CGRect rect, UIViewObject* to) {
    return {convertPoint(from, rect.origin, to), rect.size};
}

void markNeedsLayout(UIViewObject* view) {
    if (!view)
        return;
    view->needsLayout = true;
    // A view outside any window is only flagged; its pass is asked for once it is shown.
    if (view->window())
        requestLayoutPass();
}

bool isEffectivelyVisible(UIViewObject* view) {
    for (UIViewObject* v = view; v; v = v->superview)
        if (v->hidden || v->alpha < 0.01)
            return false;
    return true;
}

namespace {

// A view's tint colour changed: it hears of it, and so do the views below it that take their
// tint from it (those with a tint of their own, and the views below them, keep theirs).
void tellTintChanged(UIViewObject* view) {
    Ref<> keep(view);
    objc::send<void>(view, OBJC_SEL("tintColorDidChange"));
    std::vector<Ref<>> subs = view->subviews;
    for (const Ref<>& sub : subs)
        if (auto* v = asView(sub); v && v->superview == view && !v->tintColor)
            tellTintChanged(v);
}

} // namespace

Ref<> effectiveTintColor(UIViewObject* view) {
    for (UIViewObject* v = view; v; v = v->superview)
        if (v->tintColor)
            return v->tintColor;
    return makeColor(0, 122.0 / 255, 1, 1); // the system tint of iOS 7
}

void installViewClass(Runtime& rt) {
    ClassBuilder b(rt, "UIView", "UIResponder");
    b.native<UIViewObject>();

    // ---- making -------------------------------------------------------------------------------
    b.method("init", [](UIViewObject* self, SEL) {
        // Plain init always goes through initWithFrame: with a zero frame, so subclasses need only
        // override the latter.
        return objc::send<Ref<>>(self, OBJC_SEL("initWithFrame:"), CGRectZero);
    });
    b.method("initWithFrame:", [](UIViewObject* self, SEL, CGRect frame) {
        self->frame = frame;
        return Ref<>(self);
    });

    // ---- geometry -----------------------------------------------------------------------------
    b.method("frame", [](UIViewObject* self, SEL) { return self->frame; });
    b.method("setFrame:", [](UIViewObject* self, SEL, CGRect frame) { setFrameOf(self, frame); });
    b.method("bounds", [](UIViewObject* self, SEL) { return self->bounds(); });
    b.method("setBounds:", [](UIViewObject* self, SEL, CGRect bounds) {
        // The frame keeps its centre and takes the new bounds size: a frame at 0,0 of 100 by 100
        // given bounds 60 by 40 becomes 20,30 of 60 by 40.
        CGPoint center{CGRectGetMidX(self->frame), CGRectGetMidY(self->frame)};
        self->boundsOrigin = bounds.origin;
        setFrameOf(self,
                   {{center.x - bounds.size.width / 2, center.y - bounds.size.height / 2}, bounds.size});
    });
    b.method("center", [](UIViewObject* self, SEL) {
        return CGPoint{CGRectGetMidX(self->frame), CGRectGetMidY(self->frame)};
    });
    b.method("setCenter:", [](UIViewObject* self, SEL, CGPoint c) {
        // Only the origin moves, so subviews are not resized and no layout is asked for.
        self->frame.origin = {c.x - self->frame.size.width / 2, c.y - self->frame.size.height / 2};
    });
    b.method("sizeThatFits:", [](UIViewObject* self, SEL, CGSize) { return self->frame.size; });
    b.method("sizeToFit", [](UIViewObject* self, SEL) {
        // The base sizeThatFits: answers the current size, so sizeToFit changes nothing unless a
        // subclass overrides it.
        CGSize fit = objc::send<CGSize>(self, OBJC_SEL("sizeThatFits:"), self->frame.size);
        objc::send<void>(self, OBJC_SEL("setFrame:"), CGRect{self->frame.origin, fit});
    });
    b.method("autoresizingMask", [](UIViewObject* self, SEL) { return self->autoresizingMask; });
    b.method("setAutoresizingMask:",
             [](UIViewObject* self, SEL, NSUInteger m) { self->autoresizingMask = m; });
    b.method("autoresizesSubviews",
             [](UIViewObject* self, SEL) -> BOOL { return self->autoresizesSubviews; });
    b.method("setAutoresizesSubviews:",
             [](UIViewObject* self, SEL, BOOL v) { self->autoresizesSubviews = v; });
    b.method("convertPoint:toView:", [](UIViewObject* self, SEL, CGPoint p, id view) {
        UIViewObject* to = asView(view);
        // A nil or non-view target means this view's window, as on the platform; a view outside
        // any window then converts to screen space.
        return convertPoint(self, p, to ? to : windowOrNull(self));
    });
    b.method("convertPoint:fromView:", [](UIViewObject* self, SEL, CGPoint p, id view) {
        UIViewObject* from = asView(view);
        return convertPoint(from ? from : windowOrNull(self), p, self);
    });
    b.method("convertRect:toView:", [](UIViewObject* self, SEL, CGRect r, id view) {
        UIViewObject* to = asView(view);
        return convertRect(self, r, to ? to : windowOrNull(self));
    });
    b.method("convertRect:fromView:", [](UIViewObject* self, SEL, CGRect r, id view) {
        UIViewObject* from = asView(view);
        return convertRect(from ? from : windowOrNull(self), r, self);
    });

    // ---- the tree -----------------------------------------------------------------------------
    b.method("superview", [](UIViewObject* self, SEL) { return Ref<>(self->superview); });
    b.method("subviews", [](UIViewObject* self, SEL) { return Ref<>(ns::makeArray(self->subviews)); });
    b.method("window", [](UIViewObject* self, SEL) { return Ref<>(self->window()); });
    b.method("addSubview:", [](UIViewObject* self, SEL, UIViewObject* view) {
        insertSubview(self, view, self->subviews.size());
    });
    b.method("insertSubview:atIndex:", [](UIViewObject* self, SEL, UIViewObject* view, NSInteger index) {
        // Negative indexes become zero and indexes past the end are clamped by insertSubview to
        // append.
        insertSubview(self, view, static_cast<std::size_t>(std::max<NSInteger>(0, index)));
    });
    b.method("insertSubview:aboveSubview:", [](UIViewObject* self, SEL, UIViewObject* view, id sibling) {
        std::size_t i = indexOfSubview(self, sibling);
        // A sibling that is not a subview makes both above and below insertions append to the
        // front of the stack.
        insertSubview(self, view, i < self->subviews.size() ? i + 1 : self->subviews.size());
    });
    b.method("insertSubview:belowSubview:", [](UIViewObject* self, SEL, UIViewObject* view, id sibling) {
        std::size_t i = indexOfSubview(self, sibling);
        insertSubview(self, view, i < self->subviews.size() ? i : self->subviews.size());
    });
    b.method("bringSubviewToFront:", [](UIViewObject* self, SEL, UIViewObject* view) {
        // Views that belong to another superview are ignored rather than moved here.
        if (view && view->superview == self)
            insertSubview(self, view, self->subviews.size());
    });
    b.method("sendSubviewToBack:", [](UIViewObject* self, SEL, UIViewObject* view) {
        if (view && view->superview == self)
            insertSubview(self, view, 0);
    });
    b.method("exchangeSubviewAtIndex:withSubviewAtIndex:", [](UIViewObject* self, SEL, NSInteger a,
                                                              NSInteger c) {
        auto n = static_cast<NSInteger>(self->subviews.size());
        // Indexes out of range are ignored; the swap itself sends no tree notifications.
        if (a < 0 || c < 0 || a >= n || c >= n)
            return;
        std::swap(self->subviews[static_cast<std::size_t>(a)], self->subviews[static_cast<std::size_t>(c)]);
        markNeedsLayout(self);
    });
    b.method("removeFromSuperview", [](UIViewObject* self, SEL) { removeFromSuperview(self); });
    b.method("isDescendantOfView:", [](UIViewObject* self, SEL, id view) -> BOOL {
        auto* v = asView(view);
        return v && self->isDescendantOf(v);
    });
    b.method("viewWithTag:", [](UIViewObject* self, SEL, NSInteger tag) { return viewWithTag(self, tag); });
    b.method("tag", [](UIViewObject* self, SEL) { return self->tag; });
    b.method("setTag:", [](UIViewObject* self, SEL, NSInteger tag) { self->tag = tag; });
    // Notifications of tree changes, for subclasses.
    b.method("willMoveToSuperview:", [](UIViewObject*, SEL, id) {});
    b.method("didMoveToSuperview", [](UIViewObject*, SEL) {});
    b.method("willMoveToWindow:", [](UIViewObject*, SEL, id) {});
    b.method("didMoveToWindow", [](UIViewObject*, SEL) {});
    b.method("didAddSubview:", [](UIViewObject*, SEL, id) {});
    b.method("willRemoveSubview:", [](UIViewObject*, SEL, id) {});

    // ---- appearance ---------------------------------------------------------------------------
    b.method("isHidden", [](UIViewObject* self, SEL) -> BOOL { return self->hidden; });
    b.method("setHidden:", [](UIViewObject* self, SEL, BOOL hidden) {
        bool shows = self->hidden && !hidden;
        self->hidden = hidden;
        // Only a change from hidden to shown, in a window, asks for a pass, so that the newly
        // shown content is displayed.
        if (shows && self->window())
            requestLayoutPass(); // what shows again is displayed
    });
    b.method("alpha", [](UIViewObject* self, SEL) -> CGFloat { return self->alpha; });
    // Alpha is clamped to 0 through 1, so 1.5 is stored as 1.
    b.method("setAlpha:", [](UIViewObject* self, SEL, CGFloat a) { self->alpha = std::clamp(a, 0.0, 1.0); });
    b.method("isOpaque", [](UIViewObject* self, SEL) -> BOOL { return self->opaque; });
    b.method("setOpaque:", [](UIViewObject* self, SEL, BOOL v) { self->opaque = v; });
    b.method("backgroundColor", [](UIViewObject* self, SEL) { return self->backgroundColor; });
    b.method("setBackgroundColor:", [](UIViewObject* self, SEL, id color) { self->backgroundColor = color; });
    b.method("clipsToBounds", [](UIViewObject* self, SEL) -> BOOL { return self->clipsToBounds; });
    b.method("setClipsToBounds:", [](UIViewObject* self, SEL, BOOL v) { self->clipsToBounds = v; });
    b.method("contentMode", [](UIViewObject* self, SEL) { return self->contentMode; });
    b.method("setContentMode:", [](UIViewObject* self, SEL, NSInteger m) { self->contentMode = m; });
    b.method("layer", [](UIViewObject* self, SEL) { return layerOf(self); });
    b.method("setNeedsDisplay", [](UIViewObject*, SEL) {});
    b.method("drawRect:", [](UIViewObject*, SEL, CGRect) {});
    // Tint methods exist only when running as iOS 7, so on earlier versions respondsToSelector:
    // answers NO for them.
    if (isIOS7()) {
        // From iOS 7 every view has a tint colour, inherited from its superview when unset.
        b.method("tintColor", [](UIViewObject* self, SEL) { return effectiveTintColor(self); });
        b.method("setTintColor:", [](UIViewObject* self, SEL, id color) {
            self->tintColor = color;
            // Setting a tint, even nil, tells this view and the subviews that inherit from it.
            tellTintChanged(self);
        });
        b.method("tintColorDidChange", [](UIViewObject*, SEL) {});
        b.method("tintAdjustmentMode", [](UIViewObject*, SEL) -> NSInteger { return 0; });
        b.method("setTintAdjustmentMode:", [](UIViewObject*, SEL, NSInteger) {});
    }

    // ---- layout -------------------------------------------------------------------------------
    b.method("layoutSubviews", [](UIViewObject*, SEL) {});
    b.method("setNeedsLayout", [](UIViewObject* self, SEL) { markNeedsLayout(self); });
    b.method("layoutIfNeeded", [](UIViewObject* self, SEL) { layoutViewTree(self); });

    // ---- touches ------------------------------------------------------------------------------
    b.method("isUserInteractionEnabled",
             [](UIViewObject* self, SEL) -> BOOL { return self->userInteractionEnabled; });
    b.method("setUserInteractionEnabled:",
             [](UIViewObject* self, SEL, BOOL v) { self->userInteractionEnabled = v; });
    b.method("isMultipleTouchEnabled",
             [](UIViewObject* self, SEL) -> BOOL { return self->multipleTouchEnabled; });
    b.method("setMultipleTouchEnabled:",
             [](UIViewObject* self, SEL, BOOL v) { self->multipleTouchEnabled = v; });
    b.method("isExclusiveTouch", [](UIViewObject* self, SEL) -> BOOL { return self->exclusiveTouch; });
    b.method("setExclusiveTouch:", [](UIViewObject* self, SEL, BOOL v) { self->exclusiveTouch = v; });
    b.method("pointInside:withEvent:", [](UIViewObject* self, SEL, CGPoint p, id) -> BOOL {
        return CGRectContainsPoint(self->bounds(), p);
    });
    // Hidden views, views with user interaction off and views with alpha below 0.01 are not
    // hit, nor anything inside them; subviews are tried front to back.
    b.method("hitTest:withEvent:", [](UIViewObject* self, SEL, CGPoint p, id event) -> Ref<> {
        // The checks run before pointInside:, so a disabled or hidden view hides its subviews from
        // touches even where they stick out.
        if (self->hidden || !self->userInteractionEnabled || self->alpha < 0.01)
            return nullptr;
        if (!objc::send<bool>(self, OBJC_SEL("pointInside:withEvent:"), p, event))
            return nullptr;
        std::vector<Ref<>> subs = self->subviews;
        for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
            auto* sub = asView(*it);
            if (!sub)
                continue;
            // The point is moved into each subview's bounds coordinates, the reverse of the step
            // toScreen takes; the front-most subview is asked first and the first hit wins,
            // otherwise this view is the hit.
            CGPoint local{p.x - sub->frame.origin.x + sub->boundsOrigin.x,
                          p.y - sub->frame.origin.y + sub->boundsOrigin.y};
            if (Ref<> hit = objc::send<Ref<>>(sub, OBJC_SEL("hitTest:withEvent:"), local, event))
                return hit;
        }
        return Ref<>(self);
    });
    b.method("addGestureRecognizer:", [](UIViewObject* self, SEL, id recognizer) {
        auto* g = objc::native_cast<UIGestureRecognizerObject>(recognizer);
        if (!g)
            return;
        Ref<> keep(recognizer);
        // A recognizer belongs to one view, so it is first taken from another view it was on.
        if (auto old = asView(g->view.lock().get()); old && old != self)
            objc::send<void>(old, OBJC_SEL("removeGestureRecognizer:"), recognizer);
        auto& list = self->gestureRecognizers;
        // Adding the same recognizer twice keeps one entry.
        if (std::none_of(list.begin(), list.end(),
                         [recognizer](const Ref<>& r) { return r.get() == recognizer; }))
            list.push_back(keep);
        g->view = self;
    });
    b.method("removeGestureRecognizer:", [](UIViewObject* self, SEL, id recognizer) {
        auto& list = self->gestureRecognizers;
        auto it = std::find_if(list.begin(), list.end(),
                               [recognizer](const Ref<>& r) { return r.get() == recognizer; });
        if (it == list.end())
            return;
        // The reference keeps the recognizer alive until its view link has been cleared.
        Ref<> keep = *it;
        list.erase(it);
        if (auto* g = objc::native_cast<UIGestureRecognizerObject>(recognizer))
            g->view = nullptr;
    });
    b.method("gestureRecognizers", [](UIViewObject* self, SEL) -> Ref<> {
        // No recognizers gives nil rather than an empty array.
        if (self->gestureRecognizers.empty())
            return nullptr;
        return ns::makeArray(self->gestureRecognizers);
    });

    // ---- responder chain ----------------------------------------------------------------------
    b.method("nextResponder", [](UIViewObject* self, SEL) -> Ref<> {
        // A view's controller, when it has one, comes before its superview in the chain.
        if (Ref<> vc = self->viewController.lock())
            return vc;
        return Ref<>(self->superview);
    });
    b.method("endEditing:", [](UIViewObject* self, SEL, BOOL) -> BOOL {
        Ref<> responder = currentFirstResponder();
        auto* v = asView(responder);
        // The force flag is ignored; when the first responder is not inside this view there is
        // nothing to end, and YES is given.
        if (!v || !v->isDescendantOf(self))
            return YES;
        return objc::send<bool>(responder, OBJC_SEL("resignFirstResponder"));
    });

    // ---- animation ----------------------------------------------------------------------------
    b.classMethod("animateWithDuration:animations:", [](id, SEL, double duration, id animations) {
        runAnimation(animations, nullptr, 0, duration);
    });
    b.classMethod("animateWithDuration:animations:completion:",
                  [](id, SEL, double duration, id animations, id completion) {
                      runAnimation(animations, completion, 0, duration);
                  });
    b.classMethod("animateWithDuration:delay:options:animations:completion:",
                  [](id, SEL, double duration, double delay, NSUInteger, id animations, id completion) {
                      runAnimation(animations, completion, delay, duration);
                  });
    b.classMethod("transitionWithView:duration:options:animations:completion:",
                  [](id, SEL, id, double duration, NSUInteger, id animations, id completion) {
                      runAnimation(animations, completion, 0, duration);
                  });
    b.classMethod("setAnimationsEnabled:", [](id, SEL, BOOL enabled) {
        if (UIKitState* state = processState())
            state->animationsEnabled = enabled;
    });
    b.classMethod("areAnimationsEnabled", [](id, SEL) -> BOOL {
        UIKitState* state = processState();
        return state ? state->animationsEnabled : YES;
    });
    if (isIOS7()) {
        b.classMethod("performWithoutAnimation:", [](id, SEL, id actions) {
            UIKitState* state = processState();
            // The previous setting is restored afterwards, so nested calls leave the outer state
            // unchanged.
            bool was = state ? state->animationsEnabled : true;
            if (state)
                state->animationsEnabled = false;
            if (actions)
                objc::block_call<void>(actions);
            if (state)
                state->animationsEnabled = was;
        });
    }
    b.build();
}

} // namespace uikit
