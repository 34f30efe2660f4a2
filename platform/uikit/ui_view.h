#pragma once
// UIView: geometry, the subview tree, appearance properties, layout (setNeedsLayout and the
// layout passes that send layoutSubviews), hit testing and coordinate conversion.
#include "uikit/geometry.h"
#include "uikit/ui_responder.h"

#include <vector>

namespace uikit {

struct UIWindowObject;

struct UIViewObject : UIResponderObject {
    CGRect frame{};
    CGPoint boundsOrigin{};
    UIViewObject* superview = nullptr; // not owned; cleared when it goes
    std::vector<objc::Ref<>> subviews; // back to front
    bool hidden = false;
    bool userInteractionEnabled = true;
    bool clipsToBounds = false;
    bool opaque = true;
    bool autoresizesSubviews = true;
    bool multipleTouchEnabled = false;
    bool exclusiveTouch = false;
    bool needsLayout = true; // a new view is laid out once it is in a window
    double alpha = 1;
    objc::Ref<> backgroundColor;
    objc::Ref<> tintColor;
    objc::NSInteger contentMode = 0;
    objc::NSInteger tag = 0;
    objc::NSUInteger autoresizingMask = 0;
    objc::Ref<> layer; // made on first use
    std::vector<objc::Ref<>> gestureRecognizers;
    objc::Weak<> viewController; // the controller whose view this is

    ~UIViewObject() override;

    CGRect bounds() const { return {boundsOrigin, frame.size}; }
    // The window this view is in (itself for a window); nullptr when in none.
    UIWindowObject* window();
    bool isDescendantOf(const UIViewObject* ancestor) const;
};

inline UIViewObject* asView(objc::id obj) {
    return objc::native_cast<UIViewObject>(obj);
}

// Converts a point between two views' coordinates; a null `to` means screen coordinates, a
// null `from` screen coordinates too.
CGPoint convertPoint(UIViewObject* from, CGPoint point, UIViewObject* to);
CGRect convertRect(UIViewObject* from, CGRect rect, UIViewObject* to);

// Marks a view as needing layout and asks for a layout pass when it is in a window
// (setNeedsLayout without a message, for UIKit's own bookkeeping).
void markNeedsLayout(UIViewObject* view);

// Whether a view is drawn: neither it nor an ancestor is hidden or (nearly) transparent.
bool isEffectivelyVisible(UIViewObject* view);

// The tint colour a view shows: its own, else its superview's, else the system tint.
objc::Ref<> effectiveTintColor(UIViewObject* view);

void installViewClass(objc::Runtime& rt);

} // namespace uikit
