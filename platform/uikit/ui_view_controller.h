#pragma once
// UIViewController: its view (loaded on first use: loadView, then viewDidLoad), the appearance
// callbacks, containment, modal presentation and the bar items it shows in navigation and
// tab bars. Which controllers are on screen, and the callbacks, are worked out by the
// appearance engine (appearance.h) after every change of what is shown.
#include "uikit/ui_responder.h"

#include <vector>

namespace uikit {

enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

struct UIViewControllerObject : UIResponderObject {
    objc::Ref<> view; // nil until loaded
    objc::Ref<> title;
    objc::Ref<> navigationItem;               // made on first use
    objc::Ref<> tabBarItem;                   // made on first use
    objc::Ref<> editButtonItem;               // made on first use
    UIViewControllerObject* parent = nullptr; // not owned; cleared when it goes
    std::vector<objc::Ref<>> children;        // childViewControllers; a container's stack or tabs
    objc::Ref<> presented;                    // presentedViewController
    objc::Weak<> presenting;                  // presentingViewController
    objc::NSInteger modalTransitionStyle = 0;
    objc::NSInteger modalPresentationStyle = 0;
    objc::NSUInteger edgesForExtendedLayout = 0xF; // UIRectEdgeAll
    bool extendedLayoutIncludesOpaqueBars = false;
    bool automaticallyAdjustsScrollViewInsets = true;
    bool editing = false;
    bool hidesBottomBarWhenPushed = false;
    bool definesPresentationContext = false;
    bool beingPresented = false;
    bool beingDismissed = false;
    bool movingToParent = false;
    bool movingFromParent = false;
    bool loadingView = false;
    Appearance appearance = Appearance::Disappeared;

    ~UIViewControllerObject() override;

    // The children that are on screen whenever this controller is: a navigation controller's
    // top, a tab bar controller's selected tab, else the children whose views lie in its view.
    virtual std::vector<UIViewControllerObject*> visibleChildren();
};

inline UIViewControllerObject* asViewController(objc::id obj) {
    return objc::native_cast<UIViewControllerObject>(obj);
}

// [vc view]: loads the view through the runtime when it is not loaded yet.
objc::Ref<> viewOf(objc::id controller);

// Adds and removes a child without the containment callbacks (containers' own bookkeeping).
void attachChild(UIViewControllerObject* parent, objc::id child, std::size_t index);
void detachChild(UIViewControllerObject* child);

// Whether a presented controller covers the whole screen (so the screens below it go away).
bool coversFullScreen(UIViewControllerObject* presented);
// The frame a presented controller's view takes in the window.
objc::CGRect presentationFrame(UIViewControllerObject* presented, objc::CGRect windowBounds);

// The screen's content starts below the status and navigation bars and ends above a tab bar:
// the scroll view that is a controller's view (or its view's first subview) gets content
// insets that keep its content clear of them (automaticallyAdjustsScrollViewInsets), as far
// as they lie over the view: from iOS 7 on views take the whole screen, under the bars; up to
// iOS 6 a navigation controller lays its top view below its bar, and the stand-in lays views
// over the status bar, so there the inset is the status bar's alone, where the view lies under
// it.
void adjustScrollViewInsets(UIViewControllerObject* controller);

void installViewControllerClass(objc::Runtime& rt);

} // namespace uikit
