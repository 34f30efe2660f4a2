// Target-action and hit testing: control events from taps, views that let touches through,
// the responder chain for nil targets, gesture recognizers, switches.
#include "uikit_test_support.h"

#include "uikit/constants.h"
#include "uikit/ui_screen.h"

namespace uikit::testing {
namespace {

using Strings = std::vector<std::string>;

// Fixture that builds its classes, launches the app, then puts a custom button titled Go at
// (10,100) sized 120x40 in the controller's view. The button sends pressed: to an ActionRecorder
// on touch up inside. Tests compare the recorded strings, in order, through takeEvents.
class UIControlTest : public AppTest {
  protected:
    void SetUp() override {
        run([&] {
            auto record = recorder();
            // Names a sender by currentTitle when it answers that selector and otherwise by its
            // class name, so the Go button records as "Go" and a switch would record as its class
            // name.
            auto titleOf = [](id sender) {
                return sender && objc::objc_responds(sender, objc::sel_registerName("currentTitle"))
                           ? ns::toStd(objc::send<Ref<>>(sender, "currentTitle"))
                           : std::string(objc::object_getClassName(sender));
            };
            // Each ActionRecorder method records one line; the expected Strings in the tests are
            // built from these exact prefixes.
            objc::ClassBuilder t(rt(), "ActionRecorder", "NSObject");
            t.method("pressed:", [=](id, SEL, id sender) { record("pressed " + titleOf(sender)); });
            t.method("touchedDown:", [=](id, SEL, id sender) { record("down " + titleOf(sender)); });
            t.method("tapped", [=](id, SEL) { record("tapped"); });
            // Reads isOn when the action arrives, so the text is the switch's state after the
            // flip, not before it.
            t.method("changed:", [=](id, SEL, id sender) {
                record(std::string("changed ") + (objc::send<bool>(sender, "isOn") ? "on" : "off"));
            });
            t.build();
            // A screen controller that answers an action sent up the responder chain.
            objc::ClassBuilder c(rt(), "SavingController", "UIViewController");
            // Only the controller implements save:, so an action with a nil target can reach it
            // only by walking the responder chain.
            c.method("save:",
                     [=](id, SEL, id sender) { record("controller saved from " + titleOf(sender)); });
            c.build();
            objc::ClassBuilder d(rt(), "ControlsAppDelegate", "UIResponder");
            // Builds the window and the SavingController when launch runs; controller must exist
            // before the button can be put in rootView.
            d.method("application:didFinishLaunchingWithOptions:", [this](id, SEL, id, id) -> BOOL {
                // The window covers screenBounds, so any tapped point on screen falls inside it.
                window = objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UIWindow"), "alloc"),
                                           "initWithFrame:", screenBounds());
                controller = objc::send<Ref<>>(
                    objc::send<Ref<>>(objc::objc_getClass("SavingController"), "alloc"), "init");
                objc::send<void>(window, "setRootViewController:", controller.get());
                objc::send<void>(window, "makeKeyAndVisible");
                return true;
            });
            d.build();
            target =
                objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("ActionRecorder"), "alloc"), "init");
        });
        // Must follow the class registration above, because launch names ControlsAppDelegate, and
        // must precede the button setup, which needs the controller's view.
        launch("ControlsAppDelegate");
        run([&] {
            button =
                objc::send<Ref<>>(objc::objc_getClass("UIButton"), "buttonWithType:", UIButtonTypeCustom);
            // Covers x 10..130 and y 100..140, so the point (70,120) used below lands inside the
            // button.
            objc::send<void>(button, "setFrame:", objc::CGRectMake(10, 100, 120, 40));
            objc::send<void>(button, "setTitle:forState:", ns::str("Go").get(), UIControlStateNormal);
            objc::send<void>(button, "addTarget:action:forControlEvents:", target.get(),
                             objc::sel_registerName("pressed:"), UIControlEventTouchUpInside);
            objc::send<void>(rootView(), "addSubview:", button.get());
        });
    }
    // Releases all four references in one chained assignment.
    void TearDown() override { window = controller = target = button = nullptr; }

    Ref<> rootView() { return objc::send<Ref<>>(controller, "view"); }
    // Creates a view of the named class with initWithFrame: and adds it last to the root view, so
    // it sits above the button.
    Ref<> addView(const char* cls, objc::CGRect frame) {
        Ref<> v =
            objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass(cls), "alloc"), "initWithFrame:", frame);
        objc::send<void>(rootView(), "addSubview:", v.get());
        return v;
    }

    Ref<> window, controller, target, button;
};

TEST_F(UIControlTest, TapSendsTouchDownThenTouchUpInsideWithTheControlAsSender) {
    run([&] {
        objc::send<void>(button, "addTarget:action:forControlEvents:", target.get(),
                         objc::sel_registerName("touchedDown:"), UIControlEventTouchDown);
    });
    // Finds the control by its title; reachedTarget false prints what the hit test found instead.
    automation::TapResult r = driver().tap("Go");
    EXPECT_TRUE(r.reachedTarget) << r.hitDescription;
    // Touch down fires before touch up inside, so "down Go" comes first.
    EXPECT_EQ(takeEvents(), (Strings{"down Go", "pressed Go"}));
}

TEST_F(UIControlTest, ViewsThatTakeNoTouchesLetTheTapThroughAndOthersStopIt) {
    struct Case {
        const char* name;
        std::function<void(id)> setUp;
        bool reachesButton;
    };
    // The first four cases expect the tap to pass to the button, and the last two expect the
    // overlay to take it. Alpha 0.005 passes the tap and alpha 0.5 does not.
    const Case cases[] = {
        {"hidden", [](id v) { objc::send<void>(v, "setHidden:", true); }, true},
        {"alpha below 0.01", [](id v) { objc::send<void>(v, "setAlpha:", 0.005); }, true},
        {"user interaction off", [](id v) { objc::send<void>(v, "setUserInteractionEnabled:", false); },
         true},
        {"a label (no interaction by default)", nullptr, true},
        {"half transparent", [](id v) { objc::send<void>(v, "setAlpha:", 0.5); }, false},
        {"plain view", [](id) {}, false},
    };
    for (const Case& c : cases) {
        Ref<> overlay;
        run([&] {
            // A case with no setUp uses a UILabel left at its defaults. Every other case uses a
            // UIView. The 320x100 frame at y 80 covers the point (70,120).
            overlay = addView(c.setUp ? "UIView" : "UILabel", objc::CGRectMake(0, 80, 320, 100));
            if (c.setUp)
                c.setUp(overlay);
        });
        driver().tapAt({70, 120});
        EXPECT_EQ(takeEvents(), c.reachesButton ? Strings{"pressed Go"} : Strings{}) << c.name;
        // Removing the overlay leaves the button uncovered for the next case.
        run([&] { objc::send<void>(overlay, "removeFromSuperview"); });
    }
}

TEST_F(UIControlTest, NilTargetFindsTheFirstResponderChainMemberThatAnswers) {
    run([&] {
        objc::send<void>(button, "addTarget:action:forControlEvents:", nullptr,
                         objc::sel_registerName("save:"), UIControlEventTouchUpInside);
    });
    // The recorder's pressed: still fires first. The nil-target save: is then handled by the
    // controller.
    driver().tap("Go");
    EXPECT_EQ(takeEvents(), (Strings{"pressed Go", "controller saved from Go"}));
}

TEST_F(UIControlTest, DisabledOrRemovedTargetsSendNothing) {
    run([&] { objc::send<void>(button, "setEnabled:", false); });
    driver().tap("Go");
    EXPECT_TRUE(takeEvents().empty());
    run([&] {
        objc::send<void>(button, "setEnabled:", true);
        // Only the recorder was added as a target, so the count is 1.
        EXPECT_EQ(objc::send<NSUInteger>(objc::send<Ref<>>(button, "allTargets"), "count"), 1u);
        // A null action with UIControlEventAllEvents removes every action of that target, taking
        // the count from 1 to 0.
        objc::send<void>(button, "removeTarget:action:forControlEvents:", target.get(),
                         static_cast<SEL>(nullptr), UIControlEventAllEvents);
        EXPECT_EQ(objc::send<NSUInteger>(objc::send<Ref<>>(button, "allTargets"), "count"), 0u);
    });
    driver().tap("Go");
    EXPECT_TRUE(takeEvents().empty());
}

TEST_F(UIControlTest, ActionTheTargetDoesNotAnswerEndsTheProcess) {
    run([&] {
        objc::send<void>(button, "addTarget:action:forControlEvents:", controller.get(),
                         objc::sel_registerName("missingAction:"), UIControlEventTouchUpInside);
    });
    // Nothing of the process may outlive it: the test lets go of its references first.
    window = controller = target = button = nullptr;
    // The controller does not implement missingAction:, so this tap ends the process.
    driver().tap("Go");
    EXPECT_FALSE(driver().running());
    // The crash reason names the receiver's class and the missing selector.
    EXPECT_EQ(app().crashReason(),
              "-[SavingController missingAction:]: unrecognized selector sent to instance");
}

TEST_F(UIControlTest, TapRecognizerFiresOnInteractiveImageViewsAndYieldsToControls) {
    Ref<> image, container;
    run([&] {
        // The 30x30 frame at (200,100) puts its centre at (215,115), the point tapped below.
        image = addView("UIImageView", objc::CGRectMake(200, 100, 30, 30));
        Ref<> tap =
            objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UITapGestureRecognizer"), "alloc"),
                              "initWithTarget:action:", target.get(), objc::sel_registerName("tapped"));
        objc::send<void>(image, "addGestureRecognizer:", tap.get());
    });
    driver().tapAt({215, 115});
    EXPECT_TRUE(takeEvents().empty()) << "an image view takes no touches until interaction is on";
    run([&] { objc::send<void>(image, "setUserInteractionEnabled:", true); });
    driver().tapAt({215, 115});
    EXPECT_EQ(takeEvents(), (Strings{"tapped"}));

    // A tap recognizer on the button's superview does not take the button's taps.
    run([&] {
        Ref<> tap =
            objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UITapGestureRecognizer"), "alloc"),
                              "initWithTarget:action:", target.get(), objc::sel_registerName("tapped"));
        // Puts a second recognizer on the root view, the button's superview.
        objc::send<void>(rootView(), "addGestureRecognizer:", tap.get());
    });
    driver().tap("Go");
    EXPECT_EQ(takeEvents(), (Strings{"pressed Go"}));
    // (300,500) lies outside the button, so the tap falls to the root view's recognizer.
    driver().tapAt({300, 500});
    EXPECT_EQ(takeEvents(), (Strings{"tapped"}));
}

TEST_F(UIControlTest, SwitchFlipsAndSendsValueChanged) {
    run([&] {
        Ref<> sw = addView("UISwitch", objc::CGRectMake(10, 200, 0, 0));
        objc::send<void>(sw, "addTarget:action:forControlEvents:", target.get(),
                         objc::sel_registerName("changed:"), UIControlEventValueChanged);
        // A switch created with a zero size takes the fixed 51x31 size.
        EXPECT_EQ(objc::send<objc::CGRect>(sw, "frame"), objc::CGRectMake(10, 200, 51, 31));
    });
    // The toggle turns the switch on ("changed on"). Setting it on again sends nothing, and
    // setting it off sends "changed off", so three calls give two events.
    driver().toggleSwitch(ViewQuery::ofClass("UISwitch"));
    driver().setSwitch(ViewQuery::ofClass("UISwitch"), true);
    driver().setSwitch(ViewQuery::ofClass("UISwitch"), false);
    EXPECT_EQ(takeEvents(), (Strings{"changed on", "changed off"}));
}

} // namespace
} // namespace uikit::testing
