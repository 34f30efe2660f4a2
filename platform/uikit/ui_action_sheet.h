#pragma once
// UIActionSheet: a title and a column of buttons that slides up over a view. It is shown inside
// the view given to showInView: / showFromRect:inView:animated: (a dimmed overlay filling that
// view, with the sheet at its bottom), or in the key window for the bar-item, toolbar and tab bar
// forms. On a pad, showFromRect:inView:animated: and showFromBarButtonItem:animated: show it in
// a popover (ui_popover_controller.h) anchored to the rectangle or the item, without its cancel
// button: a tap outside the popover counts as a tap on it. Button indexes count in the order the buttons were
// added: the destructive button first, then the other titles, then the cancel button, each where the
// initializer added it.
//
// A tapped button tells the delegate actionSheet:clickedButtonAtIndex:, then
// actionSheet:willDismissWithButtonIndex:, the sheet goes, then
// actionSheet:didDismissWithButtonIndex:. dismissWithClickedButtonIndex:animated: does the
// last three without the click. The delegate is told only what it answers. The overlay holds
// the sheet while it is shown.
#include "uikit/ui_view.h"

#include <vector>

namespace uikit {

struct UIActionSheetObject : UIViewObject {
    objc::Ref<> title;
    objc::Weak<> delegate; // not owned
    std::vector<objc::Ref<>> buttonTitles;
    objc::NSInteger cancelButtonIndex = -1;
    objc::NSInteger destructiveButtonIndex = -1;
    objc::Ref<> overlay; // while shown in a view
    objc::Ref<> popover; // while shown in a popover (pad)
};

inline UIActionSheetObject* asActionSheet(objc::id obj) {
    return objc::native_cast<UIActionSheetObject>(obj);
}

void installActionSheetClass(objc::Runtime& rt);

} // namespace uikit
