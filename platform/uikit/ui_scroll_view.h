#pragma once
// UIScrollView: a content offset (the bounds' origin) over a content size. Scrolling moves the
// bounds, so subviews keep their frames and hit testing follows.
#include "uikit/ui_view.h"

namespace uikit {

struct UIScrollViewObject : UIViewObject {
    CGSize contentSize{};
    UIEdgeInsets contentInset{};
    UIEdgeInsets scrollIndicatorInsets{};
    objc::Weak<> delegate; // not owned
    bool scrollEnabled = true;
    bool pagingEnabled = false;
    bool bounces = true;
    bool alwaysBounceVertical = false;
    bool showsVerticalScrollIndicator = true;
    bool showsHorizontalScrollIndicator = true;
    bool scrollsToTop = true;
};

inline UIScrollViewObject* asScrollView(objc::id obj) {
    return objc::native_cast<UIScrollViewObject>(obj);
}

// Scrolls the least distance that shows `rect` (in the scroll view's content coordinates)
// between the content insets.
void scrollRectToVisible(UIScrollViewObject* scrollView, CGRect rect);
// Sets the content inset; a scroll view at the top of its content stays at the top.
void setContentInset(UIScrollViewObject* scrollView, UIEdgeInsets inset);

void installScrollViewClass(objc::Runtime& rt);

} // namespace uikit
