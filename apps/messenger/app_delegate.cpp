/*
 * Registers the application delegate class and runs the launch sequence. Launch builds a window
 * and a tab bar whose tabs are navigation controllers, shows the window, then starts the shared
 * connection. The delegate's state is three ivars: the window, the tab bar controller and the chat
 * list, which is made on demand. Each method reads and writes these by name, so a method sent out
 * of the launch order finds what exists or builds what is missing. The navigationFor helper wraps
 * each tab's root screen and uses the custom bar class when the runtime has it.
 */
#include "app_delegate.h"

#include "messenger_paths.h"
#include "messenger_state.h"
#include "row_screen.h"
#include "settings_screens.h"
#include "standin_class.h"
#include "support/runtime_calls.h"
#include "uikit/ui_calls.h"
#include "xmpp_connection.h"

#include "device/device.h"
#include "foundation/ns.h"

namespace messenger {

using namespace objc;

namespace {

constexpr const char* kDelegateName = "WhatsAppAppDelegate";

// A navigation controller with the messenger's bar around a root screen, titled for its tab.
Ref<> navigationFor(id root, const char* tabTitle, NSInteger tag) {
    Class navClass = objc_getClass("UINavigationController");
    Class barClass = objc_getClass("_WANoBlurNavigationBar");
    Ref<> nav = send<Ref<>>(navClass, OBJC_SEL("alloc"));
    // The bar class can only be given through this initializer, which takes no root screen. The
    // root is therefore pushed afterwards, without animation. Otherwise the root-view-controller
    // initializer is used, and the controller gets the default bar.
    if (barClass && objc_responds(nav, OBJC_SEL("initWithNavigationBarClass:toolbarClass:"))) {
        nav = send<Ref<>>(nav, OBJC_SEL("initWithNavigationBarClass:toolbarClass:"), barClass,
                          static_cast<Class>(nullptr));
        // A nil root leaves the navigation stack empty instead of pushing nil.
        if (root)
            send<void>(nav, OBJC_SEL("pushViewController:animated:"), root, false);
    } else {
        nav = send<Ref<>>(nav, OBJC_SEL("initWithRootViewController:"), root);
    }
    // The tab item has a title and tag but no image; setupTabBarController passes tag 0 for Chats
    // and 1 for Settings.
    Ref<> item = send<Ref<>>(send<Ref<>>(objc_getClass("UITabBarItem"), OBJC_SEL("alloc")),
                             OBJC_SEL("initWithTitle:image:tag:"), ns::str(tabTitle), nullptr, tag);
    send<void>(nav, OBJC_SEL("setTabBarItem:"), item);
    return nav;
}

} // namespace

void installAppDelegateClass(Runtime& rt, const MessengerBuild& build) {
    // The delegate subclasses UIResponder when the runtime has that class, and NSObject otherwise.
    const char* superclass = rt.getClass("UIResponder") ? "UIResponder" : "NSObject";
    // The settings class name is resolved once here and captured by setupTabBarController, so the
    // Settings tab uses the class this build names.
    const char* settingsClass = settingsScreenClassName(build);
    StandInClass(rt, build.omit, kDelegateName, superclass)
        .ivar("_window")
        .ivar("_tabBarController")
        .ivar("_chatListViewController")
        .method("application:didFinishLaunchingWithOptions:",
                [](id self, SEL, id, id) -> BOOL {
                    sim::Process* p = sim::currentProcess();
                    p->device().log(p, "WhatsApp " + messengerState().build.version + " launching");
                    // This always makes a new window, replacing any window set earlier through
                    // setWindow:.
                    standin::setIvarNamed(self, "_window", ui::makeView("UIWindow", ui::screenBounds()));
                    // The root is set up before loadApplicationUI, so the tab bar exists when the
                    // window is shown. The second send inside loadApplicationUI finds
                    // _tabBarController already set and only reassigns the root.
                    standin::sendIfAnswers(self, OBJC_SEL("setupRootViewController"));
                    standin::sendIfAnswers(self, OBJC_SEL("loadApplicationUI"));
                    // The connection is started last, after the interface is up.
                    standin::sendIfAnswers(sharedConnection(), OBJC_SEL("connect"));
                    return YES;
                })
        .method("application:openURL:sourceApplication:annotation:",
                [](id, SEL, id, id url, id source, id) -> BOOL {
                    sim::Process* p = sim::currentProcess();
                    // The whole URL text is logged together with the sending application's
                    // identifier. Nothing else is done with the URL, and YES reports it handled.
                    std::string text = ns::toStd(send<Ref<>>(url, OBJC_SEL("absoluteString")));
                    p->device().log(p, "WhatsApp opened " + text + " from " + ns::toStd(source));
                    return YES;
                })
        .method("applicationDidEnterBackground:",
                [](id, SEL, id) {
                    // The flag is kept in the process-wide messenger state, not in a delegate
                    // ivar.
                    messengerState().inBackground = true;
                    sim::Process* p = sim::currentProcess();
                    p->device().log(p, "WhatsApp entered the background");
                })
        .method("applicationWillEnterForeground:",
                [](id, SEL, id) {
                    // The flag is cleared before the notification is posted, so observers already
                    // see the app as foregrounded.
                    messengerState().inBackground = false;
                    postChatsChanged(); // an open chat reads what arrived meanwhile
                })
        .method("window", [](id self, SEL) { return standin::ivarNamed(self, "_window"); })
        .method("setWindow:", [](id self, SEL, id window) { standin::setIvarNamed(self, "_window", window); })
        .method("loadApplicationUI",
                [](id self, SEL) {
                    Ref<> window = standin::ivarNamed(self, "_window");
                    // A window is made here only when none exists, so this method also works when
                    // sent without the launch method.
                    if (!window) {
                        window = ui::makeView("UIWindow", ui::screenBounds());
                        standin::setIvarNamed(self, "_window", window);
                    }
                    standin::sendIfAnswers(self, OBJC_SEL("setupRootViewController"));
                    // makeKeyAndVisible comes after the root is set, so the window appears with
                    // the tab bar as its content.
                    send<void>(window, OBJC_SEL("makeKeyAndVisible"));
                    sim::Process* p = sim::currentProcess();
                    p->device().log(p, "WhatsApp interface loaded");
                })
        .method("setupRootViewController",
                [](id self, SEL) {
                    // The tab bar is built only once; later calls reuse the stored controller and
                    // just make it the window's root again.
                    if (!standin::ivarNamed(self, "_tabBarController"))
                        standin::sendIfAnswers(self, OBJC_SEL("setupTabBarController"));
                    send<void>(standin::ivarNamed(self, "_window"), OBJC_SEL("setRootViewController:"),
                               standin::ivarNamed(self, "_tabBarController"));
                })
        .method("setupTabBarController",
                [settingsClass](id self, SEL) {
                    Ref<> tabs = standin::newObject("UITabBarController");
                    // chatListViewController creates and caches the list on its first call, so the
                    // Chats tab and later callers get the same instance.
                    Ref<> chats = standin::sendIfAnswers<Ref<>>(self, OBJC_SEL("chatListViewController"));
                    Ref<> settings = standin::newObject(settingsClass);
                    Ref<> controllers = ns::mutableArray();
                    // A tab is added only for a screen that exists. With neither screen the tab
                    // bar has no controllers. When only Settings exists it is the sole tab and
                    // still keeps tag 1.
                    if (chats)
                        ns::add(controllers, navigationFor(chats, "Chats", 0));
                    if (settings)
                        ns::add(controllers, navigationFor(settings, "Settings", 1));
                    send<void>(tabs, OBJC_SEL("setViewControllers:"), controllers);
                    standin::setIvarNamed(self, "_tabBarController", tabs);
                })
        .method("tabBarController",
                [](id self, SEL) { return standin::ivarNamed(self, "_tabBarController"); })
        .method("chatListViewController",
                [](id self, SEL) {
                    Ref<> list = standin::ivarNamed(self, "_chatListViewController");
                    // The list is created lazily and stored, so it is made at most once per
                    // delegate.
                    if (!list) {
                        list = standin::newObject("ChatListViewController");
                        standin::setIvarNamed(self, "_chatListViewController", list);
                    }
                    return list;
                })
        .method("wallpaperImagePath",
                [](id, SEL) { return ns::str(wallpaperImagePath(sim::currentProcess()->homePath())); })
        .build();
}

} // namespace messenger
