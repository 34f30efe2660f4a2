#pragma once
// UIAlertView. Alerts shown while another is on screen wait in a queue and come up one after
// another; only the front alert is visible, in a window of its own above the app's. A tapped
// button tells the delegate alertView:clickedButtonAtIndex:, then the alert is dismissed:
// alertView:willDismissWithButtonIndex: at once, alertView:didDismissWithButtonIndex: when the
// dismissal ends (transition.h), and then the next alert of the queue comes up. The delegate
// is told only what it answers.
#include "uikit/ui_view.h"

#include <string>
#include <vector>

namespace uikit {

struct UIAlertViewObject : UIViewObject {
    objc::Ref<> title;
    objc::Ref<> message;
    objc::Weak<> delegate; // not owned
    std::vector<objc::Ref<>> buttonTitles;
    objc::NSInteger cancelButtonIndex = -1;
    objc::NSInteger alertViewStyle = 0;
    std::vector<objc::Ref<>> textFields;
    bool visible = false;
    std::vector<objc::Ref<>> buttons; // the button views while visible
};

inline UIAlertViewObject* asAlertView(objc::id obj) {
    return objc::native_cast<UIAlertViewObject>(obj);
}

// initWithTitle:message:delegate:cancelButtonTitle:otherButtonTitles: with the platform's
// nil-terminated list of other titles given as a list (the runtime method takes the first
// other title; the rest are added with addButtonWithTitle:, as the platform does).
objc::Ref<> makeAlertView(objc::id title, objc::id message, objc::id delegate, objc::id cancelButtonTitle,
                          const std::vector<objc::Ref<>>& otherButtonTitles = {});
objc::Ref<> makeAlertView(const std::string& title, const std::string& message, objc::id delegate,
                          const char* cancelButtonTitle,
                          const std::vector<std::string>& otherButtonTitles = {});

// The alert on screen (front of the queue) and the whole queue, front first.
objc::Ref<> visibleAlert();
std::vector<objc::Ref<>> queuedAlerts();

void installAlertViewClass(objc::Runtime& rt);

} // namespace uikit
