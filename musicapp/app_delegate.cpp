// BRTMusicAppDelegate: makes the window and the home page inside a navigation controller whose
// bar is hidden. The window is given no root view controller; the navigation controller's view
// is added to it as a subview.
#include "musicapp/music_app.h"

#include "foundation/ns.h"
#include "runtime/class_builder.h"

namespace brimolt::musicapp {

using objc::BOOL;
using objc::id;
using objc::Ref;
using objc::SEL;

namespace {

Ref<> ivar(id self, const char* name) {
    objc::Ivar v = objc::class_getInstanceVariable(objc::object_getClass(self), name);
    return v ? objc::object_getIvar(self, v) : nullptr;
}

void setIvar(id self, const char* name, id value) {
    if (objc::Ivar v = objc::class_getInstanceVariable(objc::object_getClass(self), name))
        objc::object_setIvar(self, v, value);
}

Ref<> allocInit(const char* cls) {
    return objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass(cls), OBJC_SEL("alloc")),
                             OBJC_SEL("init"));
}

} // namespace

void installAppDelegateClass(objc::Runtime& rt) {
    objc::ClassBuilder b(rt, "BRTMusicAppDelegate", "NSObject");
    b.ivar("window");
    b.ivar("navigationController");
    b.method("window", [](id self, SEL) { return ivar(self, "window"); });
    b.method("setWindow:", [](id self, SEL, id w) { setIvar(self, "window", w); });
    b.method("navigationController", [](id self, SEL) { return ivar(self, "navigationController"); });
    b.method("setNavigationController:",
             [](id self, SEL, id n) { setIvar(self, "navigationController", n); });
    b.method("application:didFinishLaunchingWithOptions:", [](id self, SEL, id, id) -> BOOL {
        Ref<> screen = objc::send<Ref<>>(objc::objc_getClass("UIScreen"), OBJC_SEL("mainScreen"));
        objc::CGRect bounds = objc::send<objc::CGRect>(screen, OBJC_SEL("bounds"));
        Ref<> window =
            objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UIWindow"), OBJC_SEL("alloc")),
                              OBJC_SEL("initWithFrame:"), bounds);
        objc::send<void>(self, OBJC_SEL("setWindow:"), window.get());

        Ref<> home = allocInit("HomePageViewController");
        Ref<> navigation = objc::send<Ref<>>(
            objc::send<Ref<>>(objc::objc_getClass("UINavigationController"), OBJC_SEL("alloc")),
            OBJC_SEL("initWithRootViewController:"), home.get());
        objc::send<void>(self, OBJC_SEL("setNavigationController:"), navigation.get());
        objc::send<void>(navigation, OBJC_SEL("setNavigationBarHidden:"), true);

        Ref<> view = objc::send<Ref<>>(navigation, OBJC_SEL("view"));
        objc::send<void>(window, OBJC_SEL("addSubview:"), view.get());
        objc::send<void>(window, OBJC_SEL("makeKeyAndVisible"));
        return true;
    });
    b.method("applicationWillTerminate:", [](id, SEL, id) {});
    b.build();
}

} // namespace brimolt::musicapp
