// Alerts: button indexes, the delegate's three callbacks and their timing, the queue of alerts
// shown one after another, and text fields.
#include "uikit_test_support.h"

#include "uikit/constants.h"
#include "uikit/ui_alert_view.h"
#include "uikit/ui_screen.h"

namespace uikit::testing {
namespace {

using Strings = std::vector<std::string>;

// Fixture: the launch builds a window with a bare root controller, and RecordingAlertDelegate
// records each of its three callbacks as "<title> <callback> <index>". The single instance kept in
// `delegate` is shared by the tests that need it.
class UIAlertViewTest : public AppTest {
  protected:
    // Both classes are built inside run before launch, so the delegate class named to launch
    // already exists when the app starts.
    void SetUp() override {
        run([&] {
            objc::ClassBuilder d(rt(), "PlainAppDelegate", "UIResponder");
            d.method("application:didFinishLaunchingWithOptions:", [this](id, SEL, id, id) -> BOOL {
                // The window goes into the fixture field rather than a local, so it outlives this
                // callback; TearDown releases it.
                window = objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UIWindow"), "alloc"),
                                           "initWithFrame:", screenBounds());
                Ref<> root = objc::send<Ref<>>(
                    objc::send<Ref<>>(objc::objc_getClass("UIViewController"), "alloc"), "init");
                objc::send<void>(window, "setRootViewController:", root.get());
                objc::send<void>(window, "makeKeyAndVisible");
                return true;
            });
            d.build();
            // Records every callback as "<alert title> <callback> <index>".
            auto record = recorder();
            // The alert's title is converted to std::string so each recorded line says which alert
            // fired, which the queue tests depend on.
            auto title = [](id alert) { return ns::toStd(objc::send<Ref<>>(alert, "title")); };
            objc::ClassBuilder r(rt(), "RecordingAlertDelegate", "NSObject");
            // [=] copies record and title into each method, so the methods still work after
            // SetUp's lambda and its locals are gone.
            r.method("alertView:clickedButtonAtIndex:", [=](id, SEL, id alert, NSInteger i) {
                record(title(alert) + " clicked " + std::to_string(i));
            });
            r.method("alertView:willDismissWithButtonIndex:", [=](id, SEL, id alert, NSInteger i) {
                record(title(alert) + " willDismiss " + std::to_string(i));
            });
            r.method("alertView:didDismissWithButtonIndex:", [=](id, SEL, id alert, NSInteger i) {
                record(title(alert) + " didDismiss " + std::to_string(i));
            });
            r.build();
            // Only this one instance is made; tests that pass `delegate` all record into the same
            // event list.
            delegate = objc::send<Ref<>>(
                objc::send<Ref<>>(objc::objc_getClass("RecordingAlertDelegate"), "alloc"), "init");
        });
        launch("PlainAppDelegate");
    }
    // Drops the fixture's hold on the app's window and delegate when each test ends.
    void TearDown() override { window = delegate = nullptr; }

    Ref<> window, delegate;
};

// With a cancel title, cancel takes index 0 and the other titles follow: Cancel, One, Two gives 3
// buttons, and index 2 is "Two". A title added later takes the next index, 3. Without a cancel
// title the cancel index is -1 and the first other button is 0.
TEST_F(UIAlertViewTest, CancelButtonIsIndexZeroAndOtherButtonsFollow) {
    run([&] {
        Ref<> alert = makeAlertView("T", "M", nullptr, "Cancel", {"One", "Two"});
        EXPECT_EQ(objc::send<NSInteger>(alert, "cancelButtonIndex"), 0);
        EXPECT_EQ(objc::send<NSInteger>(alert, "firstOtherButtonIndex"), 1);
        EXPECT_EQ(objc::send<NSInteger>(alert, "numberOfButtons"), 3);
        EXPECT_EQ(ns::toStd(objc::send<Ref<>>(alert, "buttonTitleAtIndex:", NSInteger{2})), "Two");
        EXPECT_EQ(objc::send<NSInteger>(alert, "addButtonWithTitle:", ns::str("Three").get()), 3);
        Ref<> noCancel = makeAlertView("T", "M", nullptr, nullptr, {"Only"});
        EXPECT_EQ(objc::send<NSInteger>(noCancel, "cancelButtonIndex"), -1);
        EXPECT_EQ(objc::send<NSInteger>(noCancel, "firstOtherButtonIndex"), 0);
    });
}

TEST_F(UIAlertViewTest, ButtonTellsTheDelegateAndTheDismissalEndsAfterItsAnimation) {
    // Once the alert is shown, the driver lists its button titles in index order.
    run([&] { objc::send<void>(makeAlertView("First", "", delegate, "Cancel", {"Launch"}), "show"); });
    EXPECT_EQ(driver().alert()->buttons, (Strings{"Cancel", "Launch"}));
    // Press the button without letting the dismissal finish.
    run([&] {
        Ref<> alert = visibleAlert();
        auto* a = asAlertView(alert.get());
        // Sending _buttonClicked: directly with button 1 delivers clicked and willDismiss at once.
        // The alert is then gone from the driver's view, but didDismiss is still pending.
        objc::send<void>(a, "_buttonClicked:", a->buttons[1].get());
    });
    EXPECT_EQ(takeEvents(), (Strings{"First clicked 1", "First willDismiss 1"}));
    EXPECT_FALSE(driver().alert().has_value());
    // Advancing the device clock by kAnimatedTransitionSeconds ends the dismissal animation, and
    // didDismiss arrives with the same index, 1.
    device().advance(kAnimatedTransitionSeconds);
    EXPECT_EQ(takeEvents(), (Strings{"First didDismiss 1"}));
}

// Both alerts are shown in one run. The first comes up and the second waits (waiting count 1), so
// its "Done" button is not found on screen.
TEST_F(UIAlertViewTest, AlertsShownTogetherComeUpOneAfterAnother) {
    run([&] {
        objc::send<void>(makeAlertView("First", "", delegate, "OK"), "show");
        objc::send<void>(makeAlertView("Second", "", delegate, "Done"), "show");
    });
    auto front = driver().alert();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->title, "First");
    EXPECT_EQ(front->waiting, 1u);
    EXPECT_FALSE(driver().exists(ViewQuery::withText("Done"))) << "the waiting alert is not on screen";

    // pressAlertButton lets the dismissal run to its end: all three callbacks for "First" arrive
    // with index 0, the cancel button, before "Second" comes forward.
    driver().pressAlertButton("OK");
    EXPECT_EQ(takeEvents(), (Strings{"First clicked 0", "First willDismiss 0", "First didDismiss 0"}));
    EXPECT_EQ(driver().alert()->title, "Second");
    driver().pressAlertButton("Done");
    EXPECT_EQ(takeEvents(), (Strings{"Second clicked 0", "Second willDismiss 0", "Second didDismiss 0"}));
    EXPECT_FALSE(driver().alert().has_value());
}

// The delegate's didDismiss shows a follow-up alert only for the "Authentication Required" title.
// After "Launch" is pressed, that follow-up is the alert in front.
TEST_F(UIAlertViewTest, AlertShownFromDidDismissComesUpNext) {
    run([&] {
        objc::ClassBuilder c(rt(), "ChainingAlertDelegate", "NSObject");
        // The follow-up alert has a nil delegate, so the chain stops after one step.
        c.method("alertView:didDismissWithButtonIndex:", [](id, SEL, id alert, NSInteger) {
            if (ns::toStd(objc::send<Ref<>>(alert, "title")) == "Authentication Required")
                objc::send<void>(makeAlertView("Authentication Failed", "Incorrect Password.", nullptr, "OK"),
                                 "show");
        });
        c.build();
        Ref<> chaining = objc::send<Ref<>>(
            objc::send<Ref<>>(objc::objc_getClass("ChainingAlertDelegate"), "alloc"), "init");
        // Keeping the instance in `delegate` holds it past the end of this run. The next test
        // shows that a delegate held only by a local is gone by the time a button is pressed.
        delegate = chaining;
        objc::send<void>(makeAlertView("Authentication Required", "", chaining, "Cancel", {"Launch"}),
                         "show");
    });
    driver().pressAlertButton("Launch");
    auto next = driver().alert();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->title, "Authentication Failed");
    EXPECT_EQ(next->message, "Incorrect Password.");
}

// `silent` is a plain NSObject that answers none of the callbacks. `gone` is a recording delegate
// held only by a local that is released when the run lambda returns. Both presses must leave the
// app running and record nothing.
TEST_F(UIAlertViewTest, DelegateThatAnswersNothingOrHasGoneIsNotTold) {
    run([&] {
        Ref<> silent = objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("NSObject"), "alloc"), "init");
        objc::send<void>(makeAlertView("Silent", "", silent, "OK"), "show");
        Ref<> gone = objc::send<Ref<>>(
            objc::send<Ref<>>(objc::objc_getClass("RecordingAlertDelegate"), "alloc"), "init");
        objc::send<void>(makeAlertView("Orphan", "", gone, "OK"), "show");
    });
    // The first press dismisses "Silent"; the second dismisses the queued "Orphan".
    driver().pressAlertButton("OK");
    driver().pressAlertButton("OK");
    EXPECT_TRUE(driver().running());
    EXPECT_TRUE(events.empty()) << "a delegate that went away was told " << events.front();
}

// The secure input style makes field 0 a secure field. The older addTextFieldWithValue:label:
// returns the same field that textFieldAtIndex: 0 gives back, and uses the label as the
// placeholder.
TEST_F(UIAlertViewTest, SecureInputAndTheOlderTextFieldCarryWhatIsTyped) {
    run([&] {
        Ref<> alert = makeAlertView("Authentication Required", "A password is required", delegate, "Cancel",
                                    {"Launch"});
        objc::send<void>(alert, "setAlertViewStyle:", UIAlertViewStyleSecureTextInput);
        EXPECT_TRUE(objc::send<bool>(objc::send<Ref<>>(alert, "textFieldAtIndex:", NSInteger{0}),
                                     "isSecureTextEntry"));
        Ref<> older = makeAlertView("Older", "", delegate, "Cancel", {"Launch"});
        Ref<> field = objc::send<Ref<>>(older, "addTextFieldWithValue:label:", ns::str("").get(),
                                        ns::str("Password").get());
        EXPECT_EQ(objc::send<Ref<>>(older, "textFieldAtIndex:", NSInteger{0}).get(), field.get());
        EXPECT_EQ(ns::toStd(objc::send<Ref<>>(field, "placeholder")), "Password");
        objc::send<void>(field, "setSecureTextEntry:", true);
        objc::send<void>(older, "show");
    });
    // typeInAlert(0, ...) types into field 0 of the front alert. The dump shows six dots for the
    // six characters, while the field's text keeps the real string.
    driver().typeInAlert(0, "s3cret");
    EXPECT_NE(driver().dump().find("text=\"******\" placeholder=\"Password\" secure"), std::string::npos)
        << "secure text shows as dots";
    run([&] {
        Ref<> field = objc::send<Ref<>>(visibleAlert(), "textFieldAtIndex:", NSInteger{0});
        EXPECT_EQ(ns::toStd(objc::send<Ref<>>(field, "text")), "s3cret");
    });
}

// A default-style alert has no text fields, so asking for index 0 ends the process, and the crash
// reason names the index.
TEST_F(UIAlertViewTest, AskingForAMissingTextFieldEndsTheProcess) {
    // The references are cleared before the process ends so none of its objects outlive it.
    window = delegate = nullptr;
    // app().run reports whether the process is still alive after the work.
    bool alive = app().run([] {
        Ref<> alert = makeAlertView("Plain", "", nullptr, "OK");
        objc::send<Ref<>>(alert, "textFieldAtIndex:", NSInteger{0});
    });
    EXPECT_FALSE(alive);
    EXPECT_NE(app().crashReason().find("textFieldIndex (0) is outside of the bounds"), std::string::npos);
}

// An app that crashes in an alert's dismissal callback ends there; the alert the dismissal
// work still holds goes with the app, not after its runtime is gone.
class AlertCrashTest : public AppTest {};

// One class is both the app delegate and the alert delegate. At launch it shows an alert with
// itself as delegate; on didDismiss it sends a selector it lacks, which ends the app with that
// selector in the crash reason.
TEST_F(AlertCrashTest, ACrashInTheDismissalCallbackEndsOnlyTheApp) {
    run([&] {
        objc::ClassBuilder d(rt(), "CrashOnDismissDelegate", "UIResponder");
        d.ivar("window");
        d.method("application:didFinishLaunchingWithOptions:", [](id self, SEL, id, id) -> BOOL {
            Ref<> window = objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UIWindow"), "alloc"),
                                             "initWithFrame:", screenBounds());
            // The window is stored in an ivar because a local Ref would release it when this
            // method returns.
            objc::object_setIvar(self, objc::class_getInstanceVariable(self->isa, "window"), window);
            Ref<> root = objc::send<Ref<>>(
                objc::send<Ref<>>(objc::objc_getClass("UIViewController"), "alloc"), "init");
            objc::send<void>(window, "setRootViewController:", root.get());
            objc::send<void>(window, "makeKeyAndVisible");
            // The empty list means no other buttons, so "OK" is the only button, at index 0.
            objc::send<void>(makeAlertView("Crash", "on dismissal", self, "OK", {}), "show");
            return true;
        });
        d.method("alertView:didDismissWithButtonIndex:",
                 [](id self, SEL, id, NSInteger) { objc::send<void>(self, "noSuchMethodHere"); });
        d.build();
    });
    launch("CrashOnDismissDelegate");
    driver().pressAlertButton("OK");
    EXPECT_FALSE(app().isRunning());
    EXPECT_NE(app().crashReason().find("noSuchMethodHere"), std::string::npos) << app().crashReason();
}

} // namespace
} // namespace uikit::testing
