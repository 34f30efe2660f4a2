#include "uikit/ui_scroll_view.h"

#include "uikit/uikit_support.h"

#include <algorithm>

namespace uikit {

namespace {

void setOffset(UIScrollViewObject* self, CGPoint offset) {
    if (self->boundsOrigin == offset) return;
    self->boundsOrigin = offset;
    Ref<> d = self->delegate.lock();
    if (d && objc::objc_responds(d, OBJC_SEL("scrollViewDidScroll:"))) objc::send<void>(d, OBJC_SEL("scrollViewDidScroll:"), self);
}

} // namespace

void scrollRectToVisible(UIScrollViewObject* self, CGRect rect) {
    CGPoint offset = self->boundsOrigin;
    CGSize size = self->frame.size;
    if (rect.origin.y < offset.y) offset.y = rect.origin.y;
    else if (rect.origin.y + rect.size.height > offset.y + size.height)
        offset.y = std::min(rect.origin.y, rect.origin.y + rect.size.height - size.height);
    if (rect.origin.x < offset.x) offset.x = rect.origin.x;
    else if (rect.origin.x + rect.size.width > offset.x + size.width)
        offset.x = std::min(rect.origin.x, rect.origin.x + rect.size.width - size.width);
    offset.y = std::max(0.0, std::min(offset.y, std::max(0.0, self->contentSize.height - size.height)));
    offset.x = std::max(0.0, std::min(offset.x, std::max(0.0, self->contentSize.width - size.width)));
    setOffset(self, offset);
}

void installScrollViewClass(Runtime& rt) {
    ClassBuilder b(rt, "UIScrollView", "UIView");
    b.native<UIScrollViewObject>();
    b.method("initWithFrame:", [](UIScrollViewObject* self, SEL sel, CGRect frame) {
        Ref<> me = objc::sendSuper<Ref<>>(classNamed("UIScrollView"), self, sel, frame);
        self->clipsToBounds = true;
        return me;
    });
    b.method("contentOffset", [](UIScrollViewObject* self, SEL) { return self->boundsOrigin; });
    b.method("setContentOffset:", [](UIScrollViewObject* self, SEL, CGPoint p) { setOffset(self, p); });
    b.method("setContentOffset:animated:", [](UIScrollViewObject* self, SEL, CGPoint p, BOOL) { setOffset(self, p); });
    b.method("contentSize", [](UIScrollViewObject* self, SEL) { return self->contentSize; });
    b.method("setContentSize:", [](UIScrollViewObject* self, SEL, CGSize s) { self->contentSize = s; });
    b.method("scrollRectToVisible:animated:", [](UIScrollViewObject* self, SEL, CGRect r, BOOL) { scrollRectToVisible(self, r); });
    b.method("delegate", [](UIScrollViewObject* self, SEL) { return self->delegate.lock(); });
    b.method("setDelegate:", [](UIScrollViewObject* self, SEL, id d) { self->delegate = d; });
    b.method("isScrollEnabled", [](UIScrollViewObject* self, SEL) -> BOOL { return self->scrollEnabled; });
    b.method("setScrollEnabled:", [](UIScrollViewObject* self, SEL, BOOL v) { self->scrollEnabled = v; });
    b.method("isPagingEnabled", [](UIScrollViewObject* self, SEL) -> BOOL { return self->pagingEnabled; });
    b.method("setPagingEnabled:", [](UIScrollViewObject* self, SEL, BOOL v) { self->pagingEnabled = v; });
    b.method("bounces", [](UIScrollViewObject* self, SEL) -> BOOL { return self->bounces; });
    b.method("setBounces:", [](UIScrollViewObject* self, SEL, BOOL v) { self->bounces = v; });
    b.method("alwaysBounceVertical", [](UIScrollViewObject* self, SEL) -> BOOL { return self->alwaysBounceVertical; });
    b.method("setAlwaysBounceVertical:", [](UIScrollViewObject* self, SEL, BOOL v) { self->alwaysBounceVertical = v; });
    b.method("showsVerticalScrollIndicator", [](UIScrollViewObject* self, SEL) -> BOOL { return self->showsVerticalScrollIndicator; });
    b.method("setShowsVerticalScrollIndicator:", [](UIScrollViewObject* self, SEL, BOOL v) { self->showsVerticalScrollIndicator = v; });
    b.method("showsHorizontalScrollIndicator", [](UIScrollViewObject* self, SEL) -> BOOL { return self->showsHorizontalScrollIndicator; });
    b.method("setShowsHorizontalScrollIndicator:", [](UIScrollViewObject* self, SEL, BOOL v) { self->showsHorizontalScrollIndicator = v; });
    b.method("scrollsToTop", [](UIScrollViewObject* self, SEL) -> BOOL { return self->scrollsToTop; });
    b.method("setScrollsToTop:", [](UIScrollViewObject* self, SEL, BOOL v) { self->scrollsToTop = v; });
    b.method("isDragging", [](UIScrollViewObject*, SEL) -> BOOL { return NO; });
    b.method("isDecelerating", [](UIScrollViewObject*, SEL) -> BOOL { return NO; });
    b.method("isTracking", [](UIScrollViewObject*, SEL) -> BOOL { return NO; });
    b.build();
}

} // namespace uikit
