/*
 * Implements UIScrollView, whose content offset is its bounds origin. Every change to it goes
 * through setOffset, which ignores an unchanged offset and otherwise tells the delegate
 * scrollViewDidScroll: where it responds. scrollRectToVisible works out the least move, clamps it
 * to the range the content size and insets allow, and then applies it. setContentInset keeps a
 * view that sat at its top at the new top. The animated variants act at once, and the dragging,
 * decelerating and tracking queries always answer NO.
 */
#include "uikit/ui_scroll_view.h"

#include "uikit/uikit_support.h"

#include <algorithm>

namespace uikit {

namespace {

void setOffset(UIScrollViewObject* self, CGPoint offset) {
    // An equal offset changes nothing and sends no callback, so setting the same offset again
    // never fires scrollViewDidScroll:.
    if (self->boundsOrigin == offset)
        return;
    self->boundsOrigin = offset;
    // The delegate is weak; once it is gone, lock yields nil and no one is told.
    Ref<> d = self->delegate.lock();
    if (d && objc::objc_responds(d, OBJC_SEL("scrollViewDidScroll:")))
        objc::send<void>(d, OBJC_SEL("scrollViewDidScroll:"), self);
}

} // namespace

void scrollRectToVisible(UIScrollViewObject* self, CGRect rect) {
    const UIEdgeInsets& in = self->contentInset;
    CGPoint offset = self->boundsOrigin;
    // The part of the bounds the insets leave free.
    CGFloat visibleTop = offset.y + in.top, visibleHeight = self->frame.size.height - in.top - in.bottom;
    CGFloat visibleLeft = offset.x + in.left, visibleWidth = self->frame.size.width - in.left - in.right;
    // A rect above the region moves to its top. A rect below the region moves its bottom to the
    // region's bottom, but min keeps the rect's top showing when it is taller than the region. For
    // example, with a visible height of 400 and no insets, a rect at y 500 with height 100 gives
    // min(500, 200) = 200. With height 600, the same rect gives 500.
    if (rect.origin.y < visibleTop)
        offset.y = rect.origin.y - in.top;
    else if (rect.origin.y + rect.size.height > visibleTop + visibleHeight)
        offset.y = std::min(rect.origin.y, rect.origin.y + rect.size.height - visibleHeight) - in.top;
    if (rect.origin.x < visibleLeft)
        offset.x = rect.origin.x - in.left;
    else if (rect.origin.x + rect.size.width > visibleLeft + visibleWidth)
        offset.x = std::min(rect.origin.x, rect.origin.x + rect.size.width - visibleWidth) - in.left;
    // The largest offset lines the content bottom plus its bottom inset up with the frame bottom.
    // max with -in.top keeps the range non-empty, so clamp's bounds stay in order. For example,
    // content 1000 in a frame of 400 gives maxY 600, and content 300 gives 0.
    CGFloat maxY = std::max(-in.top, self->contentSize.height + in.bottom - self->frame.size.height);
    CGFloat maxX = std::max(-in.left, self->contentSize.width + in.right - self->frame.size.width);
    offset.y = std::clamp(offset.y, -in.top, maxY);
    offset.x = std::clamp(offset.x, -in.left, maxX);
    setOffset(self, offset);
}

void setContentInset(UIScrollViewObject* self, UIEdgeInsets inset) {
    // This must be read before the inset is overwritten, because "at top" means at the old inset.
    // It is an exact comparison.
    bool atTop = self->boundsOrigin.y == -self->contentInset.top;
    self->contentInset = inset;
    // For example, moving from top inset 0 at offset 0 to top inset 64 moves the offset to -64 and
    // tells the delegate. Offsets anywhere else stay put.
    if (atTop)
        setOffset(self, {self->boundsOrigin.x, -inset.top});
}

void installScrollViewClass(Runtime& rt) {
    ClassBuilder b(rt, "UIScrollView", "UIView");
    b.native<UIScrollViewObject>();
    b.method("initWithFrame:", [](UIScrollViewObject* self, SEL sel, CGRect frame) {
        // The superclass initializer runs first; clipsToBounds is then set, so every scroll view
        // made this way clips.
        Ref<> me = objc::sendSuper<Ref<>>(classNamed("UIScrollView"), self, sel, frame);
        self->clipsToBounds = true;
        return me;
    });
    b.method("contentOffset", [](UIScrollViewObject* self, SEL) { return self->boundsOrigin; });
    // These setters are not clamped, so any offset is accepted, unlike in scrollRectToVisible.
    b.method("setContentOffset:", [](UIScrollViewObject* self, SEL, CGPoint p) { setOffset(self, p); });
    b.method("setContentOffset:animated:",
             [](UIScrollViewObject* self, SEL, CGPoint p, BOOL) { setOffset(self, p); });
    b.method("contentSize", [](UIScrollViewObject* self, SEL) { return self->contentSize; });
    b.method("contentInset", [](UIScrollViewObject* self, SEL) { return self->contentInset; });
    b.method("setContentInset:",
             [](UIScrollViewObject* self, SEL, UIEdgeInsets inset) { setContentInset(self, inset); });
    b.method("scrollIndicatorInsets",
             [](UIScrollViewObject* self, SEL) { return self->scrollIndicatorInsets; });
    b.method("setScrollIndicatorInsets:",
             [](UIScrollViewObject* self, SEL, UIEdgeInsets inset) { self->scrollIndicatorInsets = inset; });
    // Setting the content size leaves the offset alone, even when the offset now lies past the
    // end.
    b.method("setContentSize:", [](UIScrollViewObject* self, SEL, CGSize s) { self->contentSize = s; });
    b.method("scrollRectToVisible:animated:",
             [](UIScrollViewObject* self, SEL, CGRect r, BOOL) { scrollRectToVisible(self, r); });
    b.method("delegate", [](UIScrollViewObject* self, SEL) { return self->delegate.lock(); });
    b.method("setDelegate:", [](UIScrollViewObject* self, SEL, id d) { self->delegate = d; });
    b.method("isScrollEnabled", [](UIScrollViewObject* self, SEL) -> BOOL { return self->scrollEnabled; });
    b.method("setScrollEnabled:", [](UIScrollViewObject* self, SEL, BOOL v) { self->scrollEnabled = v; });
    b.method("isPagingEnabled", [](UIScrollViewObject* self, SEL) -> BOOL { return self->pagingEnabled; });
    b.method("setPagingEnabled:", [](UIScrollViewObject* self, SEL, BOOL v) { self->pagingEnabled = v; });
    b.method("bounces", [](UIScrollViewObject* self, SEL) -> BOOL { return self->bounces; });
    b.method("setBounces:", [](UIScrollViewObject* self, SEL, BOOL v) { self->bounces = v; });
    b.method("alwaysBounceVertical",
             [](UIScrollViewObject* self, SEL) -> BOOL { return self->alwaysBounceVertical; });
    b.method("setAlwaysBounceVertical:",
             [](UIScrollViewObject* self, SEL, BOOL v) { self->alwaysBounceVertical = v; });
    b.method("showsVerticalScrollIndicator",
             [](UIScrollViewObject* self, SEL) -> BOOL { return self->showsVerticalScrollIndicator; });
    b.method("setShowsVerticalScrollIndicator:",
             [](UIScrollViewObject* self, SEL, BOOL v) { self->showsVerticalScrollIndicator = v; });
    b.method("showsHorizontalScrollIndicator",
             [](UIScrollViewObject* self, SEL) -> BOOL { return self->showsHorizontalScrollIndicator; });
    b.method("setShowsHorizontalScrollIndicator:",
             [](UIScrollViewObject* self, SEL, BOOL v) { self->showsHorizontalScrollIndicator = v; });
    b.method("scrollsToTop", [](UIScrollViewObject* self, SEL) -> BOOL { return self->scrollsToTop; });
    b.method("setScrollsToTop:", [](UIScrollViewObject* self, SEL, BOOL v) { self->scrollsToTop = v; });
    b.method("isDragging", [](UIScrollViewObject*, SEL) -> BOOL { return NO; });
    b.method("isDecelerating", [](UIScrollViewObject*, SEL) -> BOOL { return NO; });
    b.method("isTracking", [](UIScrollViewObject*, SEL) -> BOOL { return NO; });
    b.build();
}

} // namespace uikit
