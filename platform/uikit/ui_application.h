#pragma once
// UIApplication and UIApplicationMain. UIApplicationMain makes the shared application and the
// delegate, calls application:willFinishLaunchingWithOptions: and
// application:didFinishLaunchingWithOptions: (or applicationDidFinishLaunching:), posts
// UIApplicationDidFinishLaunchingNotification, makes the application active, and returns 0;
// the process then lives on its main queue. Screens shown during the launch appear once it has
// finished, as on the device.
#include "runtime/runtime.h"

#include <string>

namespace sim {
class Process;
}

namespace uikit {

struct UIApplicationObject : objc::Object {
    objc::Weak<> delegate; // not owned
};

// The platform's entry point; the class names are NSStrings (or nil).
int UIApplicationMain(int argc, char** argv, objc::id principalClassName, objc::id delegateClassName);
// The same with the class names given as C strings (nullptr for none).
int UIApplicationMain(int argc, char** argv, const char* principalClassName, const char* delegateClassName);

// Notification names.
inline constexpr const char* UIApplicationDidFinishLaunchingNotification =
    "UIApplicationDidFinishLaunchingNotification";
inline constexpr const char* UIApplicationDidBecomeActiveNotification =
    "UIApplicationDidBecomeActiveNotification";
inline constexpr const char* UIApplicationWillResignActiveNotification =
    "UIApplicationWillResignActiveNotification";
inline constexpr const char* UIApplicationWillTerminateNotification =
    "UIApplicationWillTerminateNotification";

// Hands a URL to a launched (or running) app: on its main queue, its delegate gets
// application:openURL:sourceApplication:annotation: (or application:handleOpenURL:) with the
// URL and the sending app's bundle identifier.
void handOverURL(sim::Process* target, const std::string& urlText, const std::string& sourceApplication);

void installApplicationClass(objc::Runtime& rt);

} // namespace uikit
