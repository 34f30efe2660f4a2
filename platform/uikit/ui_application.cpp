/*
 * Implements the UIApplication class and UIApplicationMain on top of the per-process UIKit state.
 * UIApplicationMain creates the single application object and its delegate, runs the launch
 * callbacks with the launching flag set, and then marks the process launched and active. Most
 * instance methods read or write fields of processState() rather than the application object, so
 * outside a device process they fall back to zero or NO. openURL: maps a URL's scheme to an
 * installed app through the current device, launches that app, and passes the URL on through
 * handOverURL.
 */
#include "uikit/ui_application.h"

#include "device/device.h"
#include "device/process.h"
#include "foundation/array_object.h"
#include "foundation/ns.h"
#include "uikit/appearance.h"
#include "uikit/layout_pass.h"
#include "uikit/process_link.h"
#include "uikit/ui_control.h"
#include "uikit/uikit_state.h"
#include "uikit/uikit_support.h"

namespace uikit {

namespace {

// Returns nil outside a device process, and also before UIApplicationMain has stored the
// application in the state.
Ref<> sharedApplication() {
    UIKitState* state = processState();
    return state ? state->application : nullptr;
}

// The NSString name wins; the fallback C string is used only when name is nil. An empty result
// means "no class" and returns nullptr, which is how UIApplicationMain detects an absent delegate
// class. For example, nil with fallback "UIApplication" looks up UIApplication, while nil with a
// nullptr fallback returns nullptr without any lookup. A non-empty name with no loaded class
// throws a Crash.
Class classFromName(id name, const char* fallback) {
    std::string text = name ? textOf(name) : std::string(fallback ? fallback : "");
    if (text.empty())
        return nullptr;
    Class cls = objc::objc_getClass(text.c_str());
    if (!cls)
        throw objc::Crash("Unable to instantiate the UIApplication delegate instance. No class named " +
                          text + " is loaded.");
    return cls;
}

// The installed app that opens a URL: none for file URLs, unknown schemes and nil.
std::optional<std::string> appForURL(id url) {
    // Objects that are not URLs, and file URLs, are rejected before the scheme is even read.
    if (!url || !ns::isURL(url) || objc::send<bool>(url, OBJC_SEL("isFileURL")))
        return std::nullopt;
    std::string scheme = textOf(objc::send<Ref<>>(url, OBJC_SEL("scheme")));
    sim::Device* device = sim::currentDevice();
    if (scheme.empty() || !device)
        return std::nullopt;
    // Whatever the device maps the scheme to is the answer, so canOpenURL: and openURL: accept
    // exactly the same URLs.
    return device->appForURLScheme(scheme);
}

// Silently ignored without process state; all three status-bar-hiding setters route here and drop
// their animation argument.
void setStatusBarHidden(bool hidden) {
    if (UIKitState* state = processState())
        state->statusBarHidden = hidden;
}

} // namespace

// The strings are captured by value because the block runs later on the target's main queue, after
// the caller's references may be gone. processState() is read when the block runs, not at the
// call.
void handOverURL(sim::Process* target, const std::string& urlText, const std::string& source) {
    target->enqueueMain([urlText, source] {
        UIKitState* state = processState();
        // If the target has not reached UIApplicationMain yet, or has no delegate, the URL is
        // dropped without notice.
        if (!state || !state->application)
            return;
        Ref<> delegate = objc::send<Ref<>>(state->application, OBJC_SEL("delegate"));
        if (!delegate)
            return;
        Ref<> url = ns::url(urlText);
        SEL modern = OBJC_SEL("application:openURL:sourceApplication:annotation:");
        SEL older = OBJC_SEL("application:handleOpenURL:");
        // Only one message is sent, preferring the four-argument form; the annotation is nil and
        // the BOOL results are ignored.
        if (objc::objc_responds(delegate, modern))
            objc::send<bool>(delegate, modern, state->application.get(), url.get(), ns::str(source).get(),
                             nullptr);
        else if (objc::objc_responds(delegate, older))
            objc::send<bool>(delegate, older, state->application.get(), url.get());
    });
}

// argc and argv are unused. The steps run in a fixed order: reject a second call, resolve the
// principal class (UIApplication by default), check it, create it, then create the delegate.
int UIApplicationMain(int, char**, id principalClassName, id delegateClassName) {
    UIKitState* state = processState();
    if (!state)
        throw objc::Crash("UIApplicationMain needs a process of the device");
    if (state->application)
        throw objc::Crash("There can only be one UIApplication instance.");
    Class appClass = classFromName(principalClassName, "UIApplication");
    if (!isSubclassOf(appClass, "UIApplication"))
        throw objc::Crash(std::string("The principal class ") + objc::class_getName(appClass) +
                          " is not a kind of UIApplication");
    state->application = objc::send<Ref<>>(objc::send<Ref<>>(appClass, OBJC_SEL("alloc")), OBJC_SEL("init"));
    Ref<> app = state->application;
    // The state keeps the only strong reference to the delegate, since the application's delegate
    // field is weak.
    if (Class delegateClass = classFromName(delegateClassName, nullptr)) {
        state->applicationDelegate =
            objc::send<Ref<>>(objc::send<Ref<>>(delegateClass, OBJC_SEL("alloc")), OBJC_SEL("init"));
        objc::send<void>(app, OBJC_SEL("setDelegate:"), state->applicationDelegate.get());
    }
    // Read back through the application, so a delegate that the principal class's own init sets is
    // also called when no delegate class name is given.
    Ref<> delegate = objc::send<Ref<>>(app, OBJC_SEL("delegate"));

    // Screens that come and go during the launch appear once it has finished.
    state->launching = true;
    // On any exception the launching flag is cleared before rethrowing, so a failed launch cannot
    // leave screens deferred forever.
    try {
        if (delegate) {
            SEL will = OBJC_SEL("application:willFinishLaunchingWithOptions:");
            SEL did = OBJC_SEL("application:didFinishLaunchingWithOptions:");
            SEL old = OBJC_SEL("applicationDidFinishLaunching:");
            // willFinish is sent on its own; didFinishLaunchingWithOptions: is preferred over the
            // older applicationDidFinishLaunching:, and at most one of those two is sent.
            if (objc::objc_responds(delegate, will))
                objc::send<bool>(delegate, will, app.get(), nullptr);
            if (objc::objc_responds(delegate, did))
                objc::send<bool>(delegate, did, app.get(), nullptr);
            else if (objc::objc_responds(delegate, old))
                objc::send<void>(delegate, old, app.get());
        }
        // Posted even when there is no delegate.
        postNotification(UIApplicationDidFinishLaunchingNotification, app);
    } catch (...) {
        state->launching = false;
        throw;
    }
    // launched is set before updateAppearance(false), so screens deferred during the launch come
    // up now, before the active callbacks and the layout pass. The function returns 0 at once and
    // runs no loop of its own.
    state->launching = false;
    state->launched = true;
    updateAppearance(false);
    if (delegate && objc::objc_responds(delegate, OBJC_SEL("applicationDidBecomeActive:")))
        objc::send<void>(delegate, OBJC_SEL("applicationDidBecomeActive:"), app.get());
    postNotification(UIApplicationDidBecomeActiveNotification, app);
    requestLayoutPass();
    return 0;
}

// nullptr class names become nil, which keeps the defaults of the NSString overload.
int UIApplicationMain(int argc, char** argv, const char* principalClassName, const char* delegateClassName) {
    Ref<> principal = principalClassName ? ns::str(principalClassName) : nullptr;
    Ref<> delegate = delegateClassName ? ns::str(delegateClassName) : nullptr;
    return UIApplicationMain(argc, argv, principal.get(), delegate.get());
}

void installApplicationClass(Runtime& rt) {
    ClassBuilder b(rt, "UIApplication", "UIResponder");
    b.native<UIApplicationObject>();
    b.classMethod("sharedApplication", [](id, SEL) { return sharedApplication(); });
    b.method("delegate", [](UIApplicationObject* self, SEL) { return self->delegate.lock(); });
    b.method("setDelegate:", [](UIApplicationObject* self, SEL, id d) { self->delegate = d; });
    // The responder chain continues to the delegate only if the delegate is itself a UIResponder;
    // otherwise it ends here.
    b.method("nextResponder", [](UIApplicationObject* self, SEL) -> Ref<> {
        Ref<> d = self->delegate.lock();
        return d && isKindOf(d, "UIResponder") ? d : nullptr;
    });
    b.method("keyWindow", [](UIApplicationObject*, SEL) -> Ref<> {
        UIKitState* state = processState();
        return state ? state->keyWindow.lock() : nullptr;
    });
    b.method("windows", [](UIApplicationObject*, SEL) {
        UIKitState* state = processState();
        // A new array is built from the window list as it stands at the call.
        return Ref<>(ns::makeArray(state ? state->windows : std::vector<Ref<>>{}));
    });
    b.method("sendAction:to:from:forEvent:",
             [](UIApplicationObject*, SEL, SEL action, id target, id sender, id event) -> BOOL {
                 return sendActionToTarget(action, target, sender, event);
             });

    // ---- URLs ---------------------------------------------------------------------------------
    b.method(
        "canOpenURL:", [](UIApplicationObject*, SEL, id url) -> BOOL { return appForURL(url).has_value(); });
    // Returns NO if no installed app takes the URL, if there is no device, or if the launched
    // process is not running. The source is the caller's bundle identifier, or empty when there is
    // no current process.
    b.method("openURL:", [](UIApplicationObject*, SEL, id url) -> BOOL {
        auto bundleId = appForURL(url);
        sim::Device* device = sim::currentDevice();
        if (!bundleId || !device)
            return NO;
        sim::Process* caller = sim::currentProcess();
        // The URL text and the source are taken before the launch, while the caller is still the
        // current process.
        std::string urlText = textOf(objc::send<Ref<>>(url, OBJC_SEL("absoluteString")));
        std::string source = caller ? caller->bundleIdentifier() : std::string();
        sim::Process* target = device->launch(*bundleId);
        if (!target || !target->isRunning())
            return NO;
        handOverURL(target, urlText, source);
        return YES;
    });

    // ---- status bar ---------------------------------------------------------------------------
    b.method("isStatusBarHidden", [](UIApplicationObject*, SEL) -> BOOL {
        UIKitState* state = processState();
        return state && state->statusBarHidden;
    });
    b.method("setStatusBarHidden:",
             [](UIApplicationObject*, SEL, BOOL hidden) { setStatusBarHidden(hidden); });
    b.method("setStatusBarHidden:withAnimation:",
             [](UIApplicationObject*, SEL, BOOL hidden, NSInteger) { setStatusBarHidden(hidden); });
    b.method("setStatusBarHidden:animated:",
             [](UIApplicationObject*, SEL, BOOL hidden, BOOL) { setStatusBarHidden(hidden); });
    b.method("statusBarStyle", [](UIApplicationObject*, SEL) -> NSInteger {
        UIKitState* state = processState();
        return state ? state->statusBarStyle : 0;
    });
    b.method("setStatusBarStyle:", [](UIApplicationObject*, SEL, NSInteger style) {
        if (UIKitState* state = processState())
            state->statusBarStyle = style;
    });
    b.method("setStatusBarStyle:animated:", [](UIApplicationObject*, SEL, NSInteger style, BOOL) {
        if (UIKitState* state = processState())
            state->statusBarStyle = style;
    });
    // Zero when hidden; otherwise a 20-point strip across the screen width. On a 320-point-wide
    // profile that is {0, 0, 320, 20}. With no process state the bar counts as shown.
    b.method("statusBarFrame", [](UIApplicationObject*, SEL) {
        UIKitState* state = processState();
        if (state && state->statusBarHidden)
            return CGRectZero;
        return CGRect{{0, 0}, {currentProfile().screenPoints.width, 20}};
    });

    // ---- the rest -----------------------------------------------------------------------------
    b.method("applicationState",
             [](UIApplicationObject*, SEL) -> NSInteger { return UIApplicationStateActive; });
    // The badge number is only stored and read back here.
    b.method("applicationIconBadgeNumber", [](UIApplicationObject*, SEL) -> NSInteger {
        UIKitState* state = processState();
        return state ? state->applicationIconBadgeNumber : 0;
    });
    b.method("setApplicationIconBadgeNumber:", [](UIApplicationObject*, SEL, NSInteger n) {
        if (UIKitState* state = processState())
            state->applicationIconBadgeNumber = n;
    });
    b.method("isIdleTimerDisabled", [](UIApplicationObject*, SEL) -> BOOL {
        UIKitState* state = processState();
        return state && state->idleTimerDisabled;
    });
    b.method("setIdleTimerDisabled:", [](UIApplicationObject*, SEL, BOOL v) {
        if (UIKitState* state = processState())
            state->idleTimerDisabled = v;
    });
    b.method("isNetworkActivityIndicatorVisible", [](UIApplicationObject*, SEL) -> BOOL {
        UIKitState* state = processState();
        return state && state->networkActivityIndicatorVisible;
    });
    b.method("setNetworkActivityIndicatorVisible:", [](UIApplicationObject*, SEL, BOOL v) {
        if (UIKitState* state = processState())
            state->networkActivityIndicatorVisible = v;
    });
    // Event ignoring is a no-op, so isIgnoringInteractionEvents always answers NO.
    b.method("beginIgnoringInteractionEvents", [](UIApplicationObject*, SEL) {});
    b.method("endIgnoringInteractionEvents", [](UIApplicationObject*, SEL) {});
    b.method("isIgnoringInteractionEvents", [](UIApplicationObject*, SEL) -> BOOL { return NO; });
    b.method("registerForRemoteNotificationTypes:", [](UIApplicationObject*, SEL, NSUInteger) {});
    // Every request gets the same identifier 1; the expiration handler is never called or stored,
    // and endBackgroundTask: ignores its argument.
    b.method("beginBackgroundTaskWithExpirationHandler:", [](UIApplicationObject*, SEL, id) -> NSUInteger {
        return 1;
    });
    b.method("endBackgroundTask:", [](UIApplicationObject*, SEL, NSUInteger) {});
    b.build();
}

} // namespace uikit
