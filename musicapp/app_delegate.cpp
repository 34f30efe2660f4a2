// BRTMusicAppDelegate: makes the window and the home page inside a navigation controller whose
// bar is hidden. The window is given no root view controller; the navigation controller's view
// is added to it as a subview.
#include "musicapp/music_app.h"

#include "common/suite.h"

namespace brimolt::musicapp {

void installAppDelegateClass(Runtime& rt) {
    ClassBuilder b(rt, "BRTMusicAppDelegate", "NSObject");
    b.ivar("window");
    b.ivar("navigationController");
    b.method("window", [](id self, SEL) -> Ref<> { return MSHookIvar<id>(self, "window"); });
    b.method("setWindow:", [](id self, SEL, id w) { MSHookIvar<id>(self, "window") = w; });
    b.method("navigationController",
             [](id self, SEL) -> Ref<> { return MSHookIvar<id>(self, "navigationController"); });
    b.method("setNavigationController:",
             [](id self, SEL, id n) { MSHookIvar<id>(self, "navigationController") = n; });
    b.method("application:didFinishLaunchingWithOptions:", [](id self, SEL, id, id) -> BOOL {
        Ref<> screen = send<Ref<>>(objc_getClass("UIScreen"), OBJC_SEL("mainScreen"));
        CGRect bounds = send<CGRect>(screen, OBJC_SEL("bounds"));
        Ref<> window = send<Ref<>>(alloc("UIWindow"), OBJC_SEL("initWithFrame:"), bounds);
        send<void>(self, OBJC_SEL("setWindow:"), window.get());

        Ref<> home = allocInit("HomePageViewController");
        Ref<> navigation =
            send<Ref<>>(alloc("UINavigationController"), OBJC_SEL("initWithRootViewController:"), home.get());
        send<void>(self, OBJC_SEL("setNavigationController:"), navigation.get());
        send<void>(navigation, OBJC_SEL("setNavigationBarHidden:"), true);

        Ref<> view = send<Ref<>>(navigation, OBJC_SEL("view"));
        send<void>(window, OBJC_SEL("addSubview:"), view.get());
        send<void>(window, OBJC_SEL("makeKeyAndVisible"));
        return true;
    });
    b.method("applicationWillTerminate:", [](id, SEL, id) {});
    b.build();
}

} // namespace brimolt::musicapp
