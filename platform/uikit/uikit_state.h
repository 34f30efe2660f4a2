#pragma once
// UIKit's state of one simulated process: the shared application and its delegate, the
// visible windows, the key window, the alert queue, the first responder, the controllers on
// screen, transitions in flight and the image cache. Kept with the process (Process::state)
// and destroyed when it ends.
#include "runtime/runtime.h"

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace uikit {

struct UIKitState {
    objc::Ref<> application;         // [UIApplication sharedApplication]
    objc::Ref<> applicationDelegate; // kept alive for the process's life, as UIApplicationMain does
    bool launching = false;          // inside UIApplicationMain's launch
    bool launched = false;           // UIApplicationMain has run

    std::vector<objc::Ref<>> windows; // visible windows, in the order they became visible
    objc::Weak<> keyWindow;
    objc::Weak<> firstResponder;

    // Alerts shown and not yet dismissed; the front one is on screen, the others wait.
    std::deque<objc::Ref<>> alerts;
    objc::Ref<> alertWindow; // the window alerts are shown in, made on first use

    // The popover controllers up, in the order they came up (kept while up).
    std::vector<objc::Ref<>> popovers;

    // The view controllers on screen (appearing or appeared), parents before children.
    std::vector<objc::Ref<>> controllersOnScreen;
    // Appearance updates asked for while one runs; run after it, in order.
    struct AppearanceRequest {
        bool animated;
        std::function<void()> afterTransition;
    };
    std::vector<AppearanceRequest> pendingAppearance;
    bool updatingAppearance = false;

    // End times (device clock) of transitions in flight.
    std::multiset<double> transitionEnds;

    bool layoutPassScheduled = false;
    bool layoutPassRunning = false;
    bool animationsEnabled = true;
    bool statusBarHidden = false;
    objc::NSInteger statusBarStyle = 0;
    objc::NSInteger applicationIconBadgeNumber = 0;
    bool idleTimerDisabled = false;
    bool networkActivityIndicatorVisible = false;

    std::map<std::string, objc::Ref<>> namedImages; // imageNamed: cache
    objc::Ref<> mainScreen;                         // [UIScreen mainScreen]
    objc::Ref<> currentDevice;                      // [UIDevice currentDevice]

    ~UIKitState();
};

} // namespace uikit
