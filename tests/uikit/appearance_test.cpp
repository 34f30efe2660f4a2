// Appearance callbacks: their order at launch, push, pop, presentation and dismissal, and when
// the closing callbacks and completions run on the device clock.
#include "uikit_test_support.h"

#include "runtime/block.h"
#include "uikit/constants.h"
#include "uikit/ui_screen.h"

namespace uikit::testing {
namespace {

using Strings = std::vector<std::string>;

// Fixture: the profile string picks the simulated device, and the pad subclass passes another. The
// launch makes recording controller A the root of a navigation controller. It also records when
// didFinishLaunching returns and when the launch notification arrives, so appearance callbacks can
// be placed relative to both.
class AppearanceCallbackTest : public AppTest {
  protected:
    // Every test in this fixture uses this default profile unless a subclass passes another.
    explicit AppearanceCallbackTest(const char* profile = "iphone5-ios7") : AppTest(profile) {}

    void SetUp() override {
        defineRecordingController("RecordingController");
        run([&] {
            auto record = recorder();
            objc::ClassBuilder d(rt(), "RecordingAppDelegate", "UIResponder");
            // record is captured by value so the delegate method can still use it during launch,
            // after this lambda has returned.
            d.method("application:didFinishLaunchingWithOptions:", [this, record](id, SEL, id, id) -> BOOL {
                window = objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UIWindow"), "alloc"),
                                           "initWithFrame:", screenBounds());
                a = makeController("RecordingController", "A");
                nav = objc::send<Ref<>>(
                    objc::send<Ref<>>(objc::objc_getClass("UINavigationController"), "alloc"),
                    "initWithRootViewController:", a.get());
                objc::send<void>(window, "setRootViewController:", nav.get());
                objc::send<void>(window, "makeKeyAndVisible");
                record("didFinishLaunching returns");
                return true;
            });
            d.build();
            // The observer is registered before launch so it sees the notification posted during
            // launch. The token it returns is kept in `observer` until TearDown.
            Ref<> center = objc::send<Ref<>>(objc::objc_getClass("NSNotificationCenter"), "defaultCenter");
            observer = objc::send<Ref<>>(
                center, "addObserverForName:object:queue:usingBlock:",
                ns::str("UIApplicationDidFinishLaunchingNotification").get(), nullptr, nullptr,
                objc::block_make([record](id) { record("did-finish-launching notification"); }));
        });
        launch("RecordingAppDelegate");
    }
    // Releases the window, navigation controller, root controller and observer token when each
    // test ends.
    void TearDown() override { window = nav = a = observer = nullptr; }

    // Runs as the app, then lets the device run what is due now (not what waits on the clock).
    void act(const std::function<void()>& work) {
        run(work);
        // runUntilIdle runs only work that is due now, so animations started by `work` stay
        // pending until the clock is advanced or the driver settles.
        device().runUntilIdle();
    }
    // Wraps presentedViewController so the checks stay short.
    Ref<> presented(id vc) { return objc::send<Ref<>>(vc, "presentedViewController"); }

    Ref<> window, nav, a, observer;
};

// A's viewDidLoad runs while didFinishLaunching is still running, but A's will- and didAppear wait
// until after both the delegate's return and the notification.
TEST_F(AppearanceCallbackTest, RootScreenLoadsAtOnceAndAppearsOnceTheLaunchHasFinished) {
    EXPECT_EQ(takeEvents(),
              (Strings{"A viewDidLoad", "didFinishLaunching returns", "did-finish-launching notification",
                       "A viewWillAppear", "A viewDidAppear"}));
    EXPECT_EQ(driver().controllersOnScreen(), (Strings{"UINavigationController", "RecordingController"}));
}

// takeEvents drains the launch events first, which is what the empty check below relies on.
TEST_F(AppearanceCallbackTest, PushAndPopFollowThePlatformOrderAndTheAnimationTakesDeviceTime) {
    takeEvents();
    Ref<> b;
    act([&] {
        b = makeController("RecordingController", "B");
        objc::send<void>(nav, "pushViewController:animated:", b.get(), true);
    });
    // The animated push delivers B's viewDidLoad and both will- callbacks at once; the did-
    // callbacks wait on the clock.
    EXPECT_EQ(takeEvents(), (Strings{"B viewDidLoad", "A viewWillDisappear", "B viewWillAppear"}));
    // At 0.29 s nothing has arrived. Another 0.01 s, 0.30 s in all, ends the animation and
    // delivers both did- callbacks.
    device().advance(0.29);
    EXPECT_TRUE(events.empty()) << "the push ended before its animation";
    device().advance(0.01);
    EXPECT_EQ(takeEvents(), (Strings{"A viewDidDisappear", "B viewDidAppear"}));

    // An unanimated pop delivers all four callbacks inside act, will- before did-. Afterwards B
    // has no navigation controller and its view has no superview.
    act([&] { objc::send<Ref<>>(nav, "popViewControllerAnimated:", false); });
    EXPECT_EQ(takeEvents(),
              (Strings{"B viewWillDisappear", "A viewWillAppear", "B viewDidDisappear", "A viewDidAppear"}));
    run([&] {
        EXPECT_EQ(objc::send<Ref<>>(b, "navigationController").get(), nullptr);
        EXPECT_EQ(objc::send<Ref<>>(objc::send<Ref<>>(b, "view"), "superview").get(), nullptr)
            << "the popped screen's view left the container";
    });
    EXPECT_EQ(driver().controllersOnScreen(), (Strings{"UINavigationController", "RecordingController"}));
    // B is released before TearDown.
    b = nullptr;
}

// A full-screen modal makes its presenter disappear. settle lets the animation run out, and the
// completion runs after M's viewDidAppear. Dismissal reverses the pattern, and "dismissed" comes
// last.
TEST_F(AppearanceCallbackTest, ScreenUnderAFullScreenModalDisappearsAndComesBackWhenItCloses) {
    takeEvents();
    Ref<> m;
    act([&] {
        m = makeController("RecordingController", "M");
        auto record = recorder();
        objc::send<void>(a, "presentViewController:animated:completion:", m.get(), true,
                         objc::block_make([record] { record("presented"); }));
        // Within the same run as the call, the presented and presenting links are already set and
        // isBeingPresented is true. After settle, isBeingPresented reads false.
        EXPECT_EQ(presented(a).get(), m.get());
        EXPECT_EQ(objc::send<Ref<>>(m, "presentingViewController").get(), a.get());
        EXPECT_TRUE(objc::send<bool>(m, "isBeingPresented"));
    });
    EXPECT_EQ(takeEvents(), (Strings{"M viewDidLoad", "A viewWillDisappear", "M viewWillAppear"}));
    driver().settle();
    EXPECT_EQ(takeEvents(), (Strings{"A viewDidDisappear", "M viewDidAppear", "presented"}));
    run([&] {
        // The presenter's screen has left the window; the modal's view fills it.
        EXPECT_EQ(objc::send<Ref<>>(objc::send<Ref<>>(a, "view"), "window").get(), nullptr);
        EXPECT_EQ(objc::send<Ref<>>(objc::send<Ref<>>(m, "view"), "window").get(), window.get());
        EXPECT_FALSE(objc::send<bool>(m, "isBeingPresented"));
    });

    // The modal dismisses itself (its presenter does the work).
    act([&] {
        auto record = recorder();
        // M sends the dismissal to itself; the events that follow show A reappearing just as if A
        // had dismissed it.
        objc::send<void>(m, "dismissViewControllerAnimated:completion:", true,
                         objc::block_make([record] { record("dismissed"); }));
    });
    EXPECT_EQ(takeEvents(), (Strings{"M viewWillDisappear", "A viewWillAppear"}));
    driver().settle();
    EXPECT_EQ(takeEvents(), (Strings{"M viewDidDisappear", "A viewDidAppear", "dismissed"}));
    run([&] {
        // After the dismissal settles, A presents nothing and its view is back in the window.
        EXPECT_EQ(presented(a).get(), nullptr);
        EXPECT_EQ(objc::send<Ref<>>(objc::send<Ref<>>(a, "view"), "window").get(), window.get());
    });
    m = nullptr;
}

// PromptingController presents P from its own viewWillAppear while it is being pushed. P covers it
// at once: C never gets viewDidAppear, and A and C both get viewDidDisappear before P's
// viewDidAppear. In the end only the modal's controller is on screen.
TEST_F(AppearanceCallbackTest, PresentingFromAScreenThatIsAppearingCoversItAtOnce) {
    // A screen that asks for a modal while it is about to appear (a lock prompt, say).
    run([&] {
        objc::ClassBuilder b(rt(), "PromptingController", "RecordingController");
        // The class is captured so sendSuper can reach RecordingController's viewWillAppear:,
        // which records the callback before the presentation starts.
        objc::Class cls = b.cls();
        b.method("viewWillAppear:", [this, cls](id self, SEL sel, BOOL animated) {
            objc::sendSuper<void>(cls, self, sel, animated);
            // Without this guard, any later viewWillAppear on C would try to present a second
            // prompt over the first.
            if (objc::send<Ref<>>(self, "presentedViewController"))
                return;
            objc::send<void>(self, "presentViewController:animated:completion:",
                             makeController("RecordingController", "P").get(), true, nullptr);
        });
        b.build();
    });
    takeEvents();
    act([&] {
        objc::send<void>(
            nav, "pushViewController:animated:", makeController("PromptingController", "C").get(), false);
    });
    driver().settle();
    EXPECT_EQ(takeEvents(), (Strings{"C viewDidLoad", "A viewWillDisappear", "C viewWillAppear",
                                     "P viewDidLoad", "C viewWillDisappear", "P viewWillAppear",
                                     "A viewDidDisappear", "C viewDidDisappear", "P viewDidAppear"}));
    EXPECT_EQ(driver().controllersOnScreen(), (Strings{"RecordingController"}));
}

// A second presentation while M is up is refused: M stays presented, and exactly one warning
// naming both classes reaches the syslog.
TEST_F(AppearanceCallbackTest, PresentingOverAPresentationIsRefusedWithAWarning) {
    Ref<> m, other;
    act([&] {
        m = makeController("RecordingController", "M");
        other = makeController("RecordingController", "O");
        objc::send<void>(a, "presentViewController:animated:completion:", m.get(), false, nullptr);
        objc::send<void>(a, "presentViewController:animated:completion:", other.get(), false, nullptr);
        EXPECT_EQ(presented(a).get(), m.get());
    });
    EXPECT_EQ(
        device()
            .syslogMatching("Warning: Attempt to present <RecordingController> on <RecordingController> "
                            "which is already presenting")
            .size(),
        1u);
    m = other = nullptr;
}

// Presenting nil from the key window's root controller ends the process, and the crash reason
// names the nil modal.
TEST_F(AppearanceCallbackTest, PresentingNothingEndsTheProcess) {
    // Nothing of the process may outlive it: the test lets go of its references first.
    window = nav = a = observer = nullptr;
    bool alive = app().run([&] {
        Ref<> app = objc::send<Ref<>>(objc::objc_getClass("UIApplication"), "sharedApplication");
        Ref<> root = objc::send<Ref<>>(objc::send<Ref<>>(app, "keyWindow"), "rootViewController");
        objc::send<void>(root, "presentViewController:animated:completion:", nullptr, true, nullptr);
    });
    EXPECT_FALSE(alive);
    EXPECT_NE(app().crashReason().find("Application tried to present a nil modal view controller"),
              std::string::npos);
}

// Same fixture on the pad profile, where form sheets do not cover the whole screen.
class PadAppearanceCallbackTest : public AppearanceCallbackTest {
  protected:
    PadAppearanceCallbackTest() : AppearanceCallbackTest("ipad-ios7") {}
};

// A form sheet leaves A in the window, and A gets no disappear callbacks. Only S's load and appear
// callbacks arrive, and the sheet's view gets a fixed 540 by 620 frame at (114, 202).
TEST_F(PadAppearanceCallbackTest, FormSheetLeavesThePresenterOnScreen) {
    takeEvents();
    Ref<> sheet;
    act([&] {
        sheet = makeController("RecordingController", "S");
        objc::send<void>(sheet, "setModalPresentationStyle:", UIModalPresentationFormSheet);
        objc::send<void>(a, "presentViewController:animated:completion:", sheet.get(), false, nullptr);
    });
    EXPECT_EQ(takeEvents(), (Strings{"S viewDidLoad", "S viewWillAppear", "S viewDidAppear"}));
    run([&] {
        EXPECT_EQ(objc::send<CGRect>(objc::send<Ref<>>(sheet, "view"), "frame"),
                  objc::CGRectMake(114, 202, 540, 620));
        EXPECT_EQ(objc::send<Ref<>>(objc::send<Ref<>>(a, "view"), "window").get(), window.get());
    });
    sheet = nullptr;
}

} // namespace
} // namespace uikit::testing

namespace uikit::testing {
namespace {

// Fixture: three recording controllers sit under a tab bar controller whose TabGate delegate
// refuses any controller titled "Locked".
class UITabBarControllerTest : public AppTest {
  protected:
    void SetUp() override {
        defineRecordingController("RecordingController");
        run([&] {
            objc::ClassBuilder g(rt(), "TabGate", "NSObject");
            g.method("tabBarController:shouldSelectViewController:", [](id, SEL, id, id vc) -> BOOL {
                // The gate compares titles, so it depends on makeController giving each controller
                // its name as its title.
                return ns::toStd(objc::send<Ref<>>(vc, "title")) != "Locked";
            });
            g.build();
            objc::ClassBuilder d(rt(), "TabsAppDelegate", "UIResponder");
            d.method("application:didFinishLaunchingWithOptions:", [this](id, SEL, id, id) -> BOOL {
                window = objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UIWindow"), "alloc"),
                                           "initWithFrame:", screenBounds());
                tabs = objc::send<Ref<>>(
                    objc::send<Ref<>>(objc::objc_getClass("UITabBarController"), "alloc"), "init");
                gate = objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("TabGate"), "alloc"), "init");
                // The gate is kept in a fixture field so that the delegate object exists for the
                // whole test.
                objc::send<void>(tabs, "setDelegate:", gate.get());
                objc::send<void>(tabs, "setViewControllers:",
                                 ns::array({makeController("RecordingController", "Chats"),
                                            makeController("RecordingController", "Settings"),
                                            makeController("RecordingController", "Locked")})
                                     .get());
                objc::send<void>(window, "setRootViewController:", tabs.get());
                objc::send<void>(window, "makeKeyAndVisible");
                return true;
            });
            d.build();
        });
        launch("TabsAppDelegate");
    }
    void TearDown() override { window = tabs = gate = nullptr; }
    Ref<> window, tabs, gate;
};

// Only Chats loads at launch. Settings loads on its first tap, and then the disappear and appear
// callbacks pair up. The "Locked" tap is refused, so no events arrive and selectedIndex stays 1.
TEST_F(UITabBarControllerTest, TappingATabSwitchesScreensUnlessTheDelegateRefuses) {
    EXPECT_EQ(takeEvents(), (Strings{"Chats viewDidLoad", "Chats viewWillAppear", "Chats viewDidAppear"}));
    driver().tapBarButton("Settings");
    EXPECT_EQ(takeEvents(),
              (Strings{"Settings viewDidLoad", "Chats viewWillDisappear", "Settings viewWillAppear",
                       "Chats viewDidDisappear", "Settings viewDidAppear"}));
    driver().tapBarButton("Locked");
    EXPECT_TRUE(takeEvents().empty());
    run([&] { EXPECT_EQ(objc::send<NSUInteger>(tabs, "selectedIndex"), 1u); });
    // With three tabs across 320 points each button is 106.667 wide, so the second, Settings,
    // starts at x 106.667 and is drawn selected in the tint colour.
    EXPECT_NE(
        driver().dump().find(
            "UITabBarButton (106.667,1,106.667,47) title=\"Settings\" titleColor=rgba(0,0.478,1,1) selected"),
        std::string::npos);
}

} // namespace
} // namespace uikit::testing
