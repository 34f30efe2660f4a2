#pragma once
// UIScrollView: a content offset (the bounds' origin) over a content size. Scrolling moves the
// bounds, so subviews keep their frames and hit testing follows.
#include "uikit/ui_view.h"

namespace uikit {

struct UIScrollViewObject : UIViewObject {
    CGSize contentSize{};
    objc::Weak<> delegate; // not owned
    bool scrollEnabled = true;
    bool pagingEnabled = false;
    bool bounces = true;
    bool alwaysBounceVertical = false;
    bool showsVerticalScrollIndicator = true;
    bool showsHorizontalScrollIndicator = true;
    bool scrollsToTop = true;
};

inline UIScrollViewObject* asScrollView(objc::id obj) { return objc::native_cast<UIScrollViewObject>(obj); }

// Scrolls the least distance that shows `rect` (in the scroll view's content coordinates).
void scrollRectToVisible(UIScrollViewObject* scrollView, CGRect rect);

void installScrollViewClass(objc::Runtime& rt);

} // namespace uikit
