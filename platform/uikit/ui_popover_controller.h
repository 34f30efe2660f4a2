#pragma once
// UIPopoverController: a pad's floating panel showing a content view controller, anchored to
// a rectangle of a view or to a bar button item, with its arrow towards the anchor. Only a pad
// has popovers: making one on a phone ends the app, as on iOS 6 and 7, and so does presenting
// one from a view that is in no window (or from a bar button item that is on no bar).
//
// Placement: the panel takes popoverContentSize (by default 320 x 480) as far as the window
// leaves room, on the side of the anchor that the permitted arrow directions allow and that has
// room, in the order below (arrow up), above (arrow down), right (arrow left), left (arrow
// right); where none has room for the whole panel, on the permitted side with the most room,
// cut to fit; where no permitted side has any (an anchor as large as the window), centred over
// the anchor without an arrow. It stays 10 points inside the window and below the status bar. The screen dump shows the
// panel as _UIPopoverView with its arrow and anchor (in window coordinates).
//
// While it is up, a transparent view over the rest of the window takes every tap there: such a
// tap asks the delegate popoverControllerShouldDismissPopover: (where it answers), closes the
// popover and then tells it popoverControllerDidDismissPopover:. dismissPopoverAnimated: closes
// it without a word to the delegate, as on the device. The content controller gets its
// appearance callbacks as the popover comes and goes (appearance.h). UIKit keeps a popover
// that is up.
//
// The Open-In menu of UIDocumentInteractionController and an action sheet shown from a
// rectangle or a bar button item come up in such a popover on a pad.
#include "uikit/ui_view.h"
#include "uikit/ui_view_controller.h"

#include <vector>

namespace uikit {

inline constexpr objc::NSUInteger UIPopoverArrowDirectionUp = 1u << 0;
inline constexpr objc::NSUInteger UIPopoverArrowDirectionDown = 1u << 1;
inline constexpr objc::NSUInteger UIPopoverArrowDirectionLeft = 1u << 2;
inline constexpr objc::NSUInteger UIPopoverArrowDirectionRight = 1u << 3;
inline constexpr objc::NSUInteger UIPopoverArrowDirectionAny = 0xF;
inline constexpr objc::NSUInteger UIPopoverArrowDirectionUnknown = ~objc::NSUInteger{0};

struct UIPopoverControllerObject : objc::Object {
    objc::Ref<> contentViewController;
    objc::Weak<> delegate; // not owned
    CGSize contentSize{320, 480};
    objc::NSUInteger arrowDirection = UIPopoverArrowDirectionUnknown;
    CGRect anchor{};                  // in window coordinates, while shown
    objc::Ref<> popoverView;          // the panel, while shown
    objc::Ref<> dimmingView;          // the view over the rest of the window, while shown
    UIWindowObject* window = nullptr; // not owned; the window it is shown in, while shown
};

inline UIPopoverControllerObject* asPopoverController(objc::id obj) {
    return objc::native_cast<UIPopoverControllerObject>(obj);
}

// The panel's view, for the screen dump.
struct UIPopoverViewObject : UIViewObject {
    objc::NSUInteger arrowDirection = UIPopoverArrowDirectionUnknown;
    CGRect anchor{};
};

inline UIPopoverViewObject* asPopoverView(objc::id obj) {
    return objc::native_cast<UIPopoverViewObject>(obj);
}

// "up", "down", "left", "right" or "none".
const char* popoverArrowName(objc::NSUInteger direction);

// The content controllers of the popovers up in a window, in the order they came up.
std::vector<UIViewControllerObject*> popoverContentsIn(UIWindowObject* window);

// The view a bar button item shows on a navigation bar: its custom view or its button; nullptr
// when it is on no bar.
UIViewObject* viewOfBarButtonItem(objc::id item);

void installPopoverControllerClass(objc::Runtime& rt);

} // namespace uikit
