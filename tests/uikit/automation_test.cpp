// The automation driving a small app end to end: a menu table, a pushed settings screen with
// a switch, a text field whose delegate refuses digits and a button that shows an alert, a
// Compose bar button presenting a modal screen, and the screen dump.
#include "uikit_test_support.h"

#include "device/shell.h"
#include "uikit/constants.h"
#include "uikit/foundation_additions.h"
#include "uikit/ui_alert_view.h"
#include "uikit/ui_screen.h"

namespace uikit::testing {
namespace {

using Strings = std::vector<std::string>;

// Sends alloc, then init, to the class found by name.
Ref<> make(const char* cls) {
    return objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass(cls), "alloc"), "init");
}
// Same as make, but initialises with initWithFrame: and the given frame.
Ref<> makeWithFrame(const char* cls, objc::CGRect frame) {
    return objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass(cls), "alloc"), "initWithFrame:", frame);
}

// Fixture: a two-row menu table sits in a navigation controller. Its "Privacy" row pushes a screen
// with a switch (tag 1), a name field (tag 2), a Save button that shows an alert, and a Compose
// bar button that presents a modal with a Close button.
class AutomationDriverTest : public AppTest {
  protected:
    void SetUp() override {
        run([&] {
            auto record = recorder();
            // The menu: a table of two rows; "Privacy" opens the privacy screen.
            objc::ClassBuilder menu(rt(), "MenuController", "UITableViewController");
            menu.method(
                "tableView:numberOfRowsInSection:", [](id, SEL, id, NSInteger) -> NSInteger { return 2; });
            menu.method("tableView:cellForRowAtIndexPath:", [](id, SEL, id, id path) {
                Ref<> cell =
                    objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UITableViewCell"), "alloc"),
                                      "initWithStyle:reuseIdentifier:", UITableViewCellStyleDefault, nullptr);
                objc::send<void>(objc::send<Ref<>>(cell, "textLabel"),
                                 "setText:", ns::str(indexPathRow(path) == 0 ? "Privacy" : "About").get());
                objc::send<void>(cell, "setAccessoryType:", UITableViewCellAccessoryDisclosureIndicator);
                return cell;
            });
            menu.method("tableView:didSelectRowAtIndexPath:", [](id self, SEL, id, id path) {
                // Only row 0 reacts to selection; tapping "About" does nothing.
                if (indexPathRow(path) != 0)
                    return;
                Ref<> privacy = make("PrivacyController");
                objc::send<void>(privacy, "setTitle:", ns::str("Privacy").get());
                objc::send<void>(objc::send<Ref<>>(self, "navigationController"),
                                 "pushViewController:animated:", privacy.get(), true);
            });
            menu.build();

            objc::ClassBuilder privacy(rt(), "PrivacyController", "UIViewController");
            objc::Class privacyClass = privacy.cls();
            privacy.method("viewDidLoad", [privacyClass](id self, SEL sel) {
                // The superclass's viewDidLoad runs first, and the subviews are then added to the
                // loaded view.
                objc::sendSuper<void>(privacyClass, self, sel);
                Ref<> view = objc::send<Ref<>>(self, "view");
                objc::send<void>(view, "setBackgroundColor:",
                                 objc::send<Ref<>>(objc::objc_getClass("UIColor"), "whiteColor").get());
                // The frame has zero size, yet the dump shows 51 by 31, so the switch sets its own
                // size.
                Ref<> sw = makeWithFrame("UISwitch", objc::CGRectMake(250, 80, 0, 0));
                objc::send<void>(sw, "setTag:", NSInteger{1});
                objc::send<void>(view, "addSubview:", sw.get());
                Ref<> field = makeWithFrame("UITextField", objc::CGRectMake(20, 130, 280, 30));
                objc::send<void>(field, "setPlaceholder:", ns::str("Name").get());
                // The controller becomes the field's delegate, which is how the digit filter below
                // takes effect.
                objc::send<void>(field, "setDelegate:", self);
                objc::send<void>(field, "setTag:", NSInteger{2});
                objc::send<void>(view, "addSubview:", field.get());
                Ref<> save =
                    objc::send<Ref<>>(objc::objc_getClass("UIButton"), "buttonWithType:", UIButtonTypeCustom);
                objc::send<void>(save, "setFrame:", objc::CGRectMake(110, 200, 100, 40));
                objc::send<void>(save, "setTitle:forState:", ns::str("Save").get(), UIControlStateNormal);
                objc::send<void>(save, "setBackgroundColor:",
                                 objc::send<Ref<>>(objc::objc_getClass("UIColor"),
                                                   "colorWithRed:green:blue:alpha:", 0.3, 0.0, 1.0, 1.0)
                                     .get());
                // Save is wired to save:, which finds the switch and the field again by their tags
                // 1 and 2.
                objc::send<void>(save, "addTarget:action:forControlEvents:", self,
                                 objc::sel_registerName("save:"), UIControlEventTouchUpInside);
                objc::send<void>(view, "addSubview:", save.get());
                // The action is "compose" with no colon, matching the method registered below,
                // which takes no sender.
                Ref<> compose = objc::send<Ref<>>(
                    objc::send<Ref<>>(objc::objc_getClass("UIBarButtonItem"), "alloc"),
                    "initWithBarButtonSystemItem:target:action:", UIBarButtonSystemItemCompose, self,
                    objc::sel_registerName("compose"));
                objc::send<void>(objc::send<Ref<>>(self, "navigationItem"),
                                 "setRightBarButtonItem:", compose.get());
            });
            // The name field takes no digits.
            privacy.method("textField:shouldChangeCharactersInRange:replacementString:",
                           [](id, SEL, id, objc::NSRange, id text) -> BOOL {
                               // Any replacement that contains a digit is refused whole. Typing
                               // "Bob7" leaves "Bob", so the digit reaches this method apart from
                               // the letters.
                               std::string s = ns::toStd(text);
                               return s.find_first_of("0123456789") == std::string::npos;
                           });
            privacy.method("save:", [](id self, SEL, id) {
                Ref<> view = objc::send<Ref<>>(self, "view");
                std::string name = ns::toStd(
                    objc::send<Ref<>>(objc::send<Ref<>>(view, "viewWithTag:", NSInteger{2}), "text"));
                bool on = objc::send<bool>(objc::send<Ref<>>(view, "viewWithTag:", NSInteger{1}), "isOn");
                // The message is the name followed by " on" or " off" from the switch: "Bob" with
                // the switch on gives "Bob on".
                objc::send<void>(makeAlertView("Saved", name + (on ? " on" : " off"), nullptr, "OK"), "show");
            });
            objc::ClassBuilder modalClass(rt(), "ComposeController", "UIViewController");
            // Close dismisses the modal from the modal itself.
            modalClass.method("close:", [](id self, SEL, id) {
                objc::send<void>(self, "dismissViewControllerAnimated:completion:", true, nullptr);
            });
            modalClass.build();
            privacy.method("compose", [](id self, SEL) {
                Ref<> modal = make("ComposeController");
                Ref<> close =
                    objc::send<Ref<>>(objc::objc_getClass("UIButton"), "buttonWithType:", UIButtonTypeCustom);
                objc::send<void>(close, "setFrame:", objc::CGRectMake(10, 30, 80, 30));
                objc::send<void>(close, "setTitle:forState:", ns::str("Close").get(), UIControlStateNormal);
                // The Close button targets the modal rather than the privacy screen, so close:
                // runs on ComposeController.
                objc::send<void>(close, "addTarget:action:forControlEvents:", modal.get(),
                                 objc::sel_registerName("close:"), UIControlEventTouchUpInside);
                // Asking for the modal's view loads it, so Close is in place before the
                // presentation.
                objc::send<void>(objc::send<Ref<>>(modal, "view"), "addSubview:", close.get());
                objc::send<void>(self, "presentViewController:animated:completion:", modal.get(), true,
                                 nullptr);
            });
            privacy.build();

            objc::ClassBuilder d(rt(), "MenuAppDelegate", "UIResponder");
            // The menu's title "Settings" later appears as the back button on the pushed screen.
            d.method("application:didFinishLaunchingWithOptions:", [this](id, SEL, id, id) -> BOOL {
                window = makeWithFrame("UIWindow", screenBounds());
                Ref<> menuController =
                    objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("MenuController"), "alloc"),
                                      "initWithStyle:", UITableViewStylePlain);
                objc::send<void>(menuController, "setTitle:", ns::str("Settings").get());
                Ref<> nav = objc::send<Ref<>>(
                    objc::send<Ref<>>(objc::objc_getClass("UINavigationController"), "alloc"),
                    "initWithRootViewController:", menuController.get());
                objc::send<void>(window, "setRootViewController:", nav.get());
                objc::send<void>(window, "makeKeyAndVisible");
                return true;
            });
            d.build();
        });
        launch("MenuAppDelegate");
    }
    void TearDown() override { window = nullptr; }

    Ref<> window;
};

// The whole flow runs through the driver: push Privacy, fill the form, save, read the alert,
// present and close the modal, then go back twice.
TEST_F(AutomationDriverTest, DrivesAScreenEndToEnd) {
    EXPECT_EQ(driver().controllersOnScreen(), (Strings{"UINavigationController", "MenuController"}));
    driver().tapRow("Privacy");
    EXPECT_EQ(driver().controllersOnScreen(), (Strings{"UINavigationController", "PrivacyController"}));

    driver().typeText(ViewQuery::withText("Name"), "Bob7");
    driver().toggleSwitch(ViewQuery::ofClass("UISwitch"));
    driver().tap("Save");
    auto alert = driver().alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "Saved");
    EXPECT_EQ(alert->message, "Bob on") << "the delegate kept the digit out";
    // While the alert is up, a tap on Save does not reach the button.
    EXPECT_FALSE(driver().tap("Save").reachedTarget) << "the alert covers the screen";
    driver().pressAlertButton("OK");
    EXPECT_FALSE(driver().alert());

    driver().tapBarButton("Compose");
    EXPECT_EQ(driver().controllersOnScreen(), (Strings{"ComposeController"}));
    EXPECT_FALSE(driver().exists(ViewQuery::withText("Save"))) << "the modal hides the screen below";
    driver().tap("Close");
    EXPECT_TRUE(driver().exists(ViewQuery::withText("Save")));

    driver().goBack();
    EXPECT_EQ(driver().controllersOnScreen(), (Strings{"UINavigationController", "MenuController"}));
    // goBack on the root screen and a tap on text that is not on screen both throw
    // AutomationError.
    EXPECT_THROW(driver().goBack(), automation::AutomationError) << "the root screen has no back button";
    EXPECT_THROW(driver().tap("Nowhere"), automation::AutomationError);
}

// Two dumps in a row must be identical. The title label's x of 127 is (320 - 66) / 2, which
// centres it. The bar sits at y 20 under the status bar. The field is marked editing after typing.
TEST_F(AutomationDriverTest, DumpShowsTheScreenAndIsStable) {
    driver().tapRow("Privacy");
    driver().typeText(ViewQuery::withText("Name"), "Ann");
    std::string dump = driver().dump();
    EXPECT_EQ(dump, driver().dump());
    EXPECT_EQ(dump,
              "UIWindow (0,0,320,568) key\n"
              "  UILayoutContainerView (0,0,320,568) controller=UINavigationController\n"
              "    UIView (0,0,320,568) controller=PrivacyController bg=rgba(1,1,1,1)\n"
              "      UISwitch (250,80,51,31) tag=1 off\n"
              "      UITextField (20,130,280,30) tag=2 text=\"Ann\" placeholder=\"Name\" editing\n"
              "      UIButton (110,200,100,40) title=\"Save\" titleColor=rgba(1,1,1,1) bg=rgba(0.3,0,1,1)\n"
              "    UINavigationBar (0,20,320,44)\n"
              "      UINavigationButton (8,7,91,30) title=\"Settings\" titleColor=rgba(0,0.478,1,1)\n"
              "      UINavigationButton (230,7,82,30) title=\"Compose\" titleColor=rgba(0,0.478,1,1)\n"
              "      UILabel (127,11.5,66,21) text=\"Privacy\" color=rgba(0,0,0,1) font=17\n"
              "controllers:\n"
              "  UINavigationController\n"
              "    PrivacyController title=\"Privacy\"\n");
}

// A tap whose delivery ends the app still tells what it landed on (the views went with the app).
class AppEndingTapTest : public AppTest {};

// quit: runs a killall for the test app in the simulated shell, so the app ends while the tap is
// being delivered.
TEST_F(AppEndingTapTest, ATapThatEndsTheAppStillTellsWhereItLanded) {
    run([&] {
        objc::ClassBuilder d(rt(), "QuitAppDelegate", "UIResponder");
        d.method("quit:", [](id, SEL, id) { sim::system("killall UIKitTest"); });
        d.method("application:didFinishLaunchingWithOptions:", [](id self, SEL, id, id) -> BOOL {
            Ref<> window = makeWithFrame("UIWindow", screenBounds());
            Ref<> controller = make("UIViewController");
            Ref<> view = objc::send<Ref<>>(controller, "view");
            Ref<> label = makeWithFrame("UILabel", objc::CGRectMake(20, 100, 280, 40));
            objc::send<void>(label, "setText:", ns::str("Behind").get());
            objc::send<void>(view, "addSubview:", label.get());
            // A button over the label takes the finger meant for the label.
            Ref<> quit =
                objc::send<Ref<>>(objc::objc_getClass("UIButton"), "buttonWithType:", UIButtonTypeCustom);
            // The button covers y 80 to 160, which includes the label's 100 to 140, so a tap aimed
            // at "Behind" lands on the button.
            objc::send<void>(quit, "setFrame:", objc::CGRectMake(0, 80, 320, 80));
            objc::send<void>(quit, "setTitle:forState:", ns::str("Quit").get(), UIControlStateNormal);
            objc::send<void>(quit, "addTarget:action:forControlEvents:", self,
                             objc::sel_registerName("quit:"), UIControlEventTouchUpInside);
            objc::send<void>(view, "addSubview:", quit.get());
            objc::send<void>(window, "setRootViewController:", controller.get());
            objc::send<void>(window, "makeKeyAndVisible");
            return true;
        });
        d.build();
    });
    launch("QuitAppDelegate");

    // The tap reports the view it landed on as text: reachedTarget is false because the button
    // took the touch, and hitView is empty because that view belonged to the ended app.
    const automation::TapResult tap = driver().tap("Behind");
    EXPECT_FALSE(app().isRunning());
    EXPECT_FALSE(tap.reachedTarget);
    EXPECT_EQ(tap.hitDescription, "UIButton (0,80,320,80) title=\"Quit\" titleColor=rgba(1,1,1,1)");
    EXPECT_FALSE(tap.hitView) << "no view of an ended app is handed out";
}

} // namespace
} // namespace uikit::testing
