/*
 * Answers UIScreen and UIDevice from the current device profile. Each class method hands out one
 * object per process, kept in a slot of the UIKit state and created on the first request. The
 * instance methods read the profile or a fixed value, so these objects hold no state of their own.
 */
#include "uikit/ui_screen.h"

#include "foundation/ns.h"
#include "uikit/process_link.h"
#include "uikit/uikit_state.h"
#include "uikit/uikit_support.h"

namespace uikit {

CGRect screenBounds() {
    const auto& p = currentProfile();
    // The origin is zero and the size is the profile's point size, with no status bar taken off.
    return {{0, 0}, p.screenPoints};
}

namespace {

// The height that applicationFrame removes from the top while the status bar shows.
constexpr CGFloat kStatusBarHeight = 20;

// One screen object per class and process, as the platform keeps it.
struct ScreenObject : objc::Object {};
struct DeviceObject : objc::Object {};

// Outside a process every call answers a fresh object.
Ref<> singleton(id cls, Ref<> UIKitState::*slot) {
    UIKitState* state = processState();
    if (!state)
        return objc::class_createInstance(static_cast<Class>(cls));
    // The slot is a member pointer into UIKitState, so mainScreen and currentDevice each keep
    // their own object. Binding by reference lets the first call store the new instance there.
    Ref<>& kept = state->*slot;
    if (!kept)
        kept = objc::class_createInstance(static_cast<Class>(cls));
    return kept;
}

} // namespace

void installScreenClass(Runtime& rt) {
    ClassBuilder b(rt, "UIScreen", "NSObject");
    b.native<ScreenObject>();
    b.classMethod("mainScreen", [](id self, SEL) { return singleton(self, &UIKitState::mainScreen); });
    b.classMethod("screens",
                  [](id self, SEL) { return ns::array({singleton(self, &UIKitState::mainScreen)}); });
    b.method("bounds", [](id, SEL) { return screenBounds(); });
    // The screen less the status bar, where it shows.
    b.method("applicationFrame", [](id, SEL) {
        CGRect r = screenBounds();
        UIKitState* state = processState();
        // Without process state, the status bar counts as showing. For example, a 320 x 480 screen
        // gives {0, 20, 320, 460}.
        if (!state || !state->statusBarHidden) {
            r.origin.y += kStatusBarHeight;
            r.size.height -= kStatusBarHeight;
        }
        return r;
    });
    b.method("scale", [](id, SEL) -> CGFloat { return currentProfile().scale; });
    // Brightness is a fixed 0.5 and cannot be set here.
    b.method("brightness", [](id, SEL) -> CGFloat { return 0.5; });
    b.build();
}

void installDeviceClass(Runtime& rt) {
    ClassBuilder b(rt, "UIDevice", "NSObject");
    b.native<DeviceObject>();
    b.classMethod("currentDevice", [](id self, SEL) { return singleton(self, &UIKitState::currentDevice); });
    // The profile's idiom is passed through as the integer UIKit uses.
    b.method("userInterfaceIdiom",
             [](id, SEL) -> NSInteger { return static_cast<NSInteger>(currentProfile().idiom); });
    b.method("systemVersion", [](id, SEL) { return ns::str(currentProfile().systemVersion); });
    b.method("systemName", [](id, SEL) { return ns::str(currentProfile().systemName); });
    b.method("model", [](id, SEL) { return ns::str(currentProfile().model); });
    b.method("localizedModel", [](id, SEL) { return ns::str(currentProfile().localizedModel); });
    b.method("name", [](id, SEL) { return ns::str(currentProfile().displayName); });
    // Orientation is always 1, and the orientation-notification calls below do nothing.
    b.method("orientation", [](id, SEL) -> NSInteger { return 1; });
    b.method("isMultitaskingSupported", [](id, SEL) -> BOOL { return YES; });
    b.method("beginGeneratingDeviceOrientationNotifications", [](id, SEL) {});
    b.method("endGeneratingDeviceOrientationNotifications", [](id, SEL) {});
    b.build();
}

} // namespace uikit
