#pragma once
// The appearance engine. After every change of what is shown (a window made visible, a root
// view controller set, a push, a pop, a presentation, a dismissal, a tab chosen) it works out
// which view controllers are on screen: in every visible window the root view controller,
// the controllers whose views the app put into the window itself and the content controllers
// of the popovers up there (ui_popover_controller.h), the controllers presented
// over them (a presentation that covers the whole screen hides what lies below it), and for
// each the children it shows (a navigation controller's top, a tab bar controller's tab).
// It puts the views of window-level and presented controllers into the window, then sends,
// in this order and through the runtime:
//   viewWillDisappear: to the controllers that leave the screen,
//   viewWillAppear:    to the controllers that come onto it (parents before children),
// and when the transition ends (transition.h):
//   viewDidDisappear:  to those that left, then viewDidAppear: to those that came,
// then the `afterTransition` work (completion blocks). A controller that comes back before
// its transition has ended gets viewWillAppear: again and only the latest transition's
// closing callback. Changes made by the callbacks themselves are worked out after the
// current update, in order.
#include <functional>

namespace uikit {

struct UIWindowObject;

void updateAppearance(bool animated, std::function<void()> afterTransition = {});

// Puts the views of a window's controllers in place now (a root view controller's view goes
// into its window as soon as it is set), without appearance callbacks.
void placeControllerViews(UIWindowObject* window);

} // namespace uikit
