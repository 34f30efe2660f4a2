// Layout passes: layoutSubviews, hooked the way the suite hooks it, runs at the next turn of
// the main queue for views in a visible window that need layout, once per pass.
#include "uikit_test_support.h"

#include "substrate/substrate.h"
#include "uikit/constants.h"
#include "uikit/ui_screen.h"

namespace uikit::testing {
namespace {

using Strings = std::vector<std::string>;

// Fixture whose window holds a navigation controller with a plain root controller; tests add views
// to the top controller's view.
class LayoutPassTest : public AppTest {
  protected:
    void SetUp() override {
        run([&] {
            // CountingView adds no methods, so a hook on it affects only its instances and not
            // UIView itself.
            objc::ClassBuilder(rt(), "CountingView", "UIView").build();
            objc::ClassBuilder d(rt(), "LayoutAppDelegate", "UIResponder");
            d.method("application:didFinishLaunchingWithOptions:", [this](id, SEL, id, id) -> BOOL {
                window = objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UIWindow"), "alloc"),
                                           "initWithFrame:", screenBounds());
                Ref<> root = objc::send<Ref<>>(
                    objc::send<Ref<>>(objc::objc_getClass("UIViewController"), "alloc"), "init");
                nav = objc::send<Ref<>>(
                    objc::send<Ref<>>(objc::objc_getClass("UINavigationController"), "alloc"),
                    "initWithRootViewController:", root.get());
                objc::send<void>(window, "setRootViewController:", nav.get());
                objc::send<void>(window, "makeKeyAndVisible");
                return true;
            });
            d.build();
        });
        launch("LayoutAppDelegate");
    }
    void TearDown() override { window = nav = nullptr; }

    // Hooks layoutSubviews of a class as the suite does: the replacement records, then calls
    // the implementation it replaced.
    void hookLayout(const char* className, std::function<void(id)> extra = {}) {
        run([&] {
            auto record = recorder();
            // MSHookMessageEx writes the replaced implementation through this pointer after the
            // lambda is built. Sharing it lets each call reach that implementation.
            auto original = std::make_shared<objc::IMP>(nullptr);
            std::string name = className;
            // Records first, then runs the replaced layoutSubviews, then extra, so extra sees the
            // view already laid out.
            objc::IMP replacement = objc::imp_make([record, original, name, extra](id self, SEL sel) {
                record(name + " layout");
                objc::imp_call<void>(*original, self, sel);
                if (extra)
                    extra(self);
            });
            objc::MSHookMessageEx(objc::objc_getClass(className), objc::sel_registerName("layoutSubviews"),
                                  replacement, original.get());
        });
    }
    // Asked each time, because a push changes the top view controller.
    Ref<> topView() { return objc::send<Ref<>>(objc::send<Ref<>>(nav, "topViewController"), "view"); }
    // Drains the main queue after the work, so layout passes queued by it run before the test
    // checks events.
    void act(const std::function<void()>& work) {
        run(work);
        device().runUntilIdle();
    }

    Ref<> window, nav;
};

TEST_F(LayoutPassTest, ViewsAreLaidOutAtTheNextTurnOncePerPassAndOnlyInAWindow) {
    hookLayout("CountingView");
    Ref<> view;
    act([&] {
        view = objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("CountingView"), "alloc"),
                                 "initWithFrame:", objc::CGRectMake(0, 100, 100, 50));
        objc::send<void>(view, "setNeedsLayout");
    });
    // The view is in no window yet, so setNeedsLayout plus a drained queue records nothing.
    EXPECT_TRUE(takeEvents().empty()) << "a view in no window is not laid out";

    run([&] { objc::send<void>(topView(), "addSubview:", view.get()); });
    // Reads events without taking them, so nothing is cleared before the runUntilIdle check.
    EXPECT_TRUE(events.empty()) << "layout waits for the main queue";
    device().runUntilIdle();
    EXPECT_EQ(takeEvents(), (Strings{"CountingView layout"}));

    // Two requests in one turn give a single layout.
    act([&] {
        objc::send<void>(view, "setNeedsLayout");
        objc::send<void>(view, "setNeedsLayout");
    });
    EXPECT_EQ(takeEvents(), (Strings{"CountingView layout"}));

    // The size stays 100x50, so only the origin changes. The next change, width 100 to 120, does
    // lay out.
    act([&] { objc::send<void>(view, "setFrame:", objc::CGRectMake(10, 10, 100, 50)); });
    EXPECT_TRUE(takeEvents().empty()) << "moving without resizing needs no layout";
    act([&] { objc::send<void>(view, "setFrame:", objc::CGRectMake(10, 10, 120, 50)); });
    EXPECT_EQ(takeEvents(), (Strings{"CountingView layout"}));

    run([&] {
        objc::send<void>(view, "removeFromSuperview");
        objc::send<void>(view, "setNeedsLayout");
        objc::send<void>(view, "layoutIfNeeded");
    });
    EXPECT_EQ(takeEvents(), (Strings{"CountingView layout"}))
        << "layoutIfNeeded lays out at once, in a window or not";
    // Released before the test ends, like the fixture's references in TearDown.
    view = nullptr;
}

TEST_F(LayoutPassTest, HookedNavigationBarLayoutRunsWhenAScreenIsPushedAndMayRecolourTheBar) {
    // extra sets a red bar tint after the replaced layout has run.
    hookLayout("UINavigationBar", [](id bar) {
        objc::send<void>(
            bar, "setBarTintColor:", objc::send<Ref<>>(objc::objc_getClass("UIColor"), "redColor").get());
    });
    act([&] {
        Ref<> next =
            objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UIViewController"), "alloc"), "init");
        objc::send<void>(next, "setTitle:", ns::str("Next").get());
        objc::send<void>(nav, "pushViewController:animated:", next.get(), false);
    });
    EXPECT_EQ(takeEvents(), (Strings{"UINavigationBar layout"}))
        << "recolouring in layoutSubviews asks for no more layout";
    // Checks the bar's frame under the status bar and its red tint in the dump.
    EXPECT_NE(driver().dump().find("UINavigationBar (0,20,320,44) barTint=rgba(1,0,0,1)"), std::string::npos);
    // Popping back runs the bar's layout once more.
    driver().goBack();
    EXPECT_EQ(takeEvents(), (Strings{"UINavigationBar layout"}));
}

TEST_F(LayoutPassTest, SubviewsAddedToAnotherViewDuringLayoutAreLaidOutInTheSamePass) {
    // A row that adds a container to a subview at each layout, as the chat rows' hook does.
    run([&] { objc::ClassBuilder(rt(), "OptionsView", "UIView").build(); });
    Ref<> row, options;
    // Each CountingView layout adds a fresh 52x76 container to options.
    hookLayout("CountingView", [&options](id) {
        Ref<> container = objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UIView"), "alloc"),
                                            "initWithFrame:", objc::CGRectMake(97, 0, 52, 76));
        objc::send<void>(options, "addSubview:", container.get());
    });
    hookLayout("OptionsView");
    act([&] {
        row = objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("CountingView"), "alloc"),
                                "initWithFrame:", objc::CGRectMake(0, 100, 320, 76));
        options = objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("OptionsView"), "alloc"),
                                    "initWithFrame:", objc::CGRectMake(0, 0, 150, 76));
        objc::send<void>(row, "addSubview:", options.get());
        objc::send<void>(topView(), "addSubview:", row.get());
    });
    // options is laid out in the same pass as the row that changed it.
    EXPECT_EQ(takeEvents(), (Strings{"CountingView layout", "OptionsView layout"}));
    act([&] { objc::send<void>(row, "setNeedsLayout"); });
    // Relaying out the row adds a second container and lays out options again, so two layouts give
    // two subviews.
    EXPECT_EQ(takeEvents(), (Strings{"CountingView layout", "OptionsView layout"}));
    run([&] {
        EXPECT_EQ(ns::count(objc::send<Ref<>>(options, "subviews")), 2u) << "one container per layout";
    });
    // Releases both views before the test ends.
    row = options = nullptr;
}

} // namespace
} // namespace uikit::testing
