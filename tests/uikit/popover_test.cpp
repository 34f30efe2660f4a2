// Popovers: a pad's alone; anchored to a rectangle of a view or to a bar button item, on the
// side that has room; in the screen dump; closed by a tap outside with the delegate told, or by
// the app without a word; their content controller appears and disappears with them. An action
// sheet shown from a rectangle comes up in one on a pad, a tap outside standing for its cancel
// button.
#include "uikit_test_support.h"

#include "uikit/ui_popover_controller.h"
#include "uikit/ui_screen.h"

namespace uikit::testing {
namespace {

using Strings = std::vector<std::string>;

// Fixture on a pad profile: a navigation controller whose root screen carries a "Share" bar item,
// a recording delegate for popovers and action sheets, and a popover built by makePopover and
// shown by presentFrom. Tests read results as recorded events, the popover's visibility, and its
// panel line in the screen dump.
class PopoverTest : public AppTest {
  protected:
    // The pad profile is the default because a popover can only be made under the pad idiom, as
    // PhonePopoverTest shows.
    explicit PopoverTest(const char* profile = "ipad-ios7") : AppTest(profile) {}

    void SetUp() override {
        // RecordingController records its lifecycle calls under its title, e.g. "P
        // viewWillAppear", which the tests compare against.
        defineRecordingController("RecordingController");
        run([&] {
            auto record = recorder();
            objc::ClassBuilder g(rt(), "PopoverWatcher", "NSObject");
            // The answer is read through `this` at each call, so a test can flip allowDismissal
            // between two taps and get a veto and then a close.
            g.method("popoverControllerShouldDismissPopover:", [this, record](id, SEL, id) -> BOOL {
                record("should dismiss");
                return allowDismissal;
            });
            g.method("popoverControllerDidDismissPopover:", [record](id, SEL, id) { record("did dismiss"); });
            // The three action sheet callbacks share one body, each recording its own name and the
            // button index.
            for (const char* name :
                 {"actionSheet:clickedButtonAtIndex:", "actionSheet:willDismissWithButtonIndex:",
                  "actionSheet:didDismissWithButtonIndex:"}) {
                // Takes the text between the 12-character "actionSheet:" prefix and the next
                // colon, e.g. "actionSheet:clickedButtonAtIndex:" gives "clickedButtonAtIndex", so
                // a tap records "clickedButtonAtIndex 2".
                std::string word = std::string(name).substr(12, std::string(name).find(':', 12) - 12);
                // The second argument is the NSInteger button index that each of the three
                // selectors passes.
                g.method(name, [record, word](id, SEL, id, NSInteger index) {
                    record(word + " " + std::to_string(index));
                });
            }
            g.build();
            objc::ClassBuilder d(rt(), "PopoverAppDelegate", "UIResponder");
            d.method("application:didFinishLaunchingWithOptions:", [this](id, SEL, id, id) -> BOOL {
                window = objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UIWindow"), "alloc"),
                                           "initWithFrame:", screenBounds());
                root = objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UIViewController"), "alloc"),
                                         "init");
                nav = objc::send<Ref<>>(
                    objc::send<Ref<>>(objc::objc_getClass("UINavigationController"), "alloc"),
                    "initWithRootViewController:", root.get());
                Ref<> item = objc::send<Ref<>>(objc::objc_getClass("UIBarButtonItem"), "alloc");
                item = objc::send<Ref<>>(item, "initWithTitle:style:target:action:", ns::str("Share").get(),
                                         NSInteger{0}, nullptr, static_cast<SEL>(nullptr));
                objc::send<void>(objc::send<Ref<>>(root, "navigationItem"),
                                 "setRightBarButtonItem:", item.get());
                // Kept so that a test can anchor a popover to this item rather than to a
                // rectangle.
                shareItem = item;
                objc::send<void>(window, "setRootViewController:", nav.get());
                objc::send<void>(window, "makeKeyAndVisible");
                // The watcher is made only after PopoverWatcher is built, and it serves as
                // delegate to both the popover and the action sheet.
                watcher = objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("PopoverWatcher"), "alloc"),
                                            "init");
                return true;
            });
            d.build();
        });
        // The delegate's launch callback runs here and fills window, nav, root, shareItem and
        // watcher.
        launch("PopoverAppDelegate");
        // Drops whatever launch recorded, so each test's first takeEvents holds only its own
        // events.
        takeEvents();
    }
    // Clears every reference the fixture holds, the popover included.
    void TearDown() override { window = nav = root = shareItem = watcher = popover = nullptr; }

    // A popover of a recording controller titled P, watched, `size` large.
    void makePopover(CGSize size = {320, 400}) {
        run([&] {
            // The content controller is titled P, so its lifecycle events appear as "P ...".
            Ref<> content = makeController("RecordingController", "P");
            popover =
                objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UIPopoverController"), "alloc"),
                                  "initWithContentViewController:", content.get());
            // The delegate is set before presentation, so both the should-dismiss and did-dismiss
            // calls reach the watcher.
            objc::send<void>(popover, "setDelegate:", watcher.get());
            objc::send<void>(popover, "setPopoverContentSize:", size);
        });
    }
    // `rect` is in the root view's coordinates; any arrow direction is allowed unless a test
    // narrows it.
    void presentFrom(CGRect rect, NSUInteger directions = UIPopoverArrowDirectionAny) {
        run([&] {
            objc::send<void>(popover,
                             "presentPopoverFromRect:inView:permittedArrowDirections:animated:", rect,
                             objc::send<Ref<>>(root, "view").get(), directions, true);
        });
        // Lets the animated presentation and the content's appear calls finish before the test
        // looks.
        driver().settle();
    }
    bool visible() {
        bool shown = false;
        run([&] { shown = objc::send<bool>(popover, "isPopoverVisible"); });
        return shown;
    }
    // The popover panel's line of the screen dump.
    std::string panelLine() {
        // Only the first "_UIPopoverView" entry is taken; if there is no panel, the result is
        // empty.
        std::string dump = driver().dump();
        auto at = dump.find("_UIPopoverView");
        // If the panel is on the dump's last line with no newline, find returns npos and substr
        // keeps the rest of the dump.
        return at == std::string::npos ? "" : dump.substr(at, dump.find('\n', at) - at);
    }

    // The should-dismiss answer, true unless a test vetoes.
    bool allowDismissal = true;
    Ref<> window, nav, root, shareItem, watcher, popover;
};

TEST_F(PopoverTest, ComesUpAtTheAnchorAndGoesByATapOutsideWithTheDelegateTold) {
    makePopover();
    // Worked example: the anchor's bottom is 100+30=130, so the panel starts at y 130. Its centre
    // x of 120 would put its left edge at 120-160=-40, so it is clamped to the 10-point margin.
    presentFrom(objc::CGRectMake(100, 100, 40, 30));
    EXPECT_TRUE(visible());
    EXPECT_EQ(takeEvents(), (Strings{"P viewDidLoad", "P viewWillAppear", "P viewDidAppear"}));
    EXPECT_EQ(driver().controllersOnScreen().back(), "RecordingController");
    // The view lies below the bar from iOS 7's status bar on: (100, 100) of it is (100, 100) of
    // the window; the panel hangs below the anchor, centred on it as far as the margin allows.
    EXPECT_EQ(panelLine(),
              "_UIPopoverView (10,130,320,400) arrow=up anchor=(100,100,40,30) bg=rgba(0.97,0.97,0.97,1)");

    // With the veto, a tap outside records only "should dismiss" and the popover stays.
    allowDismissal = false;
    driver().tapOutsidePopover();
    EXPECT_TRUE(visible());
    EXPECT_EQ(takeEvents(), (Strings{"should dismiss"}));

    allowDismissal = true;
    driver().tapOutsidePopover();
    EXPECT_FALSE(visible());
    // The content's viewWillDisappear comes before "did dismiss" and its viewDidDisappear after
    // it.
    EXPECT_EQ(takeEvents(),
              (Strings{"should dismiss", "P viewWillDisappear", "did dismiss", "P viewDidDisappear"}));
    EXPECT_EQ(panelLine(), "");
    // Once the popover is gone, the plain root controller is again the last on screen.
    EXPECT_EQ(driver().controllersOnScreen().back(), "UIViewController");
}

TEST_F(PopoverTest, TheAppClosesItWithoutAWordToTheDelegate) {
    makePopover();
    presentFrom(objc::CGRectMake(100, 100, 40, 30));
    // Drops the presentation's appear events so that only the close is checked.
    takeEvents();
    // Closing from the app records no should-dismiss or did-dismiss, only the content's disappear
    // calls.
    run([&] { objc::send<void>(popover, "dismissPopoverAnimated:", true); });
    driver().settle();
    EXPECT_FALSE(visible());
    EXPECT_EQ(takeEvents(), (Strings{"P viewWillDisappear", "P viewDidDisappear"}));
}

// Worked numbers for a 320x400 panel on a 768x1024 pad. Below the bottom anchor, the panel ends at
// 900, so y=500; x would be 620-160=460, but 460+320 passes 758, so x=758-320=438. Right of the
// left anchor: x=140, y=515-200=315. Left of the anchor: only 100-10=90 wide. Centred:
// (768-320)/2=224, (1024-400)/2=312.
TEST_F(PopoverTest, TakesTheSideWithRoomAmongThosePermitted) {
    struct Case {
        CGRect anchor;
        NSUInteger directions;
        std::string line;
    };
    const Case cases[] = {
        // Near the bottom: above the anchor, arrow down.
        {objc::CGRectMake(600, 900, 40, 30), UIPopoverArrowDirectionAny,
         "_UIPopoverView (438,500,320,400) arrow=down anchor=(600,900,40,30)"},
        // Only sideways: to the right of the anchor, centred on it vertically.
        {objc::CGRectMake(100, 500, 40, 30), UIPopoverArrowDirectionLeft,
         "_UIPopoverView (140,315,320,400) arrow=left anchor=(100,500,40,30)"},
        // No side has room for it all: the permitted one with the most, the panel cut to fit.
        {objc::CGRectMake(100, 500, 40, 30), UIPopoverArrowDirectionRight,
         "_UIPopoverView (10,315,90,400) arrow=right anchor=(100,500,40,30)"},
        // An anchor as large as the window leaves no side any room: centred over it, no arrow.
        {objc::CGRectMake(0, 0, 768, 1024), UIPopoverArrowDirectionAny,
         "_UIPopoverView (224,312,320,400) arrow=none anchor=(0,0,768,1024)"},
    };
    // One popover serves every case, shown again after each close.
    makePopover();
    for (const Case& c : cases) {
        presentFrom(c.anchor, c.directions);
        // rfind(line, 0)==0 checks only the start, so the bg part at the end of the line is not
        // compared.
        EXPECT_EQ(panelLine().rfind(c.line, 0), 0u) << panelLine();
        // Closes without animation, so the next case starts with no panel left over.
        run([&] { objc::send<void>(popover, "dismissPopoverAnimated:", false); });
    }
}

TEST_F(PopoverTest, FromABarButtonItemHangsBelowItsButton) {
    makePopover();
    run([&] {
        // The anchor is the bar item, which has no rectangle of its own; the expected anchor x is
        // taken from the on-screen button made for it.
        objc::send<void>(popover, "presentPopoverFromBarButtonItem:permittedArrowDirections:animated:",
                         shareItem.get(), UIPopoverArrowDirectionAny, true);
    });
    driver().settle();
    Ref<> button = driver().find(ViewQuery::withText("Share").inClass("UINavigationButton"));
    CGRect frame{};
    // A nil target view converts the button's bounds to window coordinates, the same space as the
    // dump's anchor.
    run([&] { frame = convertRect(asView(button.get()), asView(button.get())->bounds(), nullptr); });
    std::string line = panelLine();
    EXPECT_NE(line.find("arrow=up"), std::string::npos) << line;
    // Compares only the integer part of the button's x with the start of the anchor field.
    EXPECT_NE(line.find("anchor=(" + std::to_string(static_cast<int>(frame.origin.x))), std::string::npos)
        << line;
}

TEST_F(PopoverTest, AnActionSheetFromARectangleComesUpInOneWhereATapOutsideCancels) {
    Ref<> sheet;
    run([&] {
        sheet = objc::send<Ref<>>(objc::objc_getClass("UIActionSheet"), "alloc");
        sheet = objc::send<Ref<>>(
            sheet, "initWithTitle:delegate:cancelButtonTitle:destructiveButtonTitle:otherButtonTitles:",
            ns::str("Select a file").get(), watcher.get(), nullptr, nullptr, nullptr);
        // The buttons take indices 0, 1 and 2, in order.
        for (const char* title : {"a.mp3", "b.m4a", "Cancel"})
            objc::send<NSInteger>(sheet, "addButtonWithTitle:", ns::str(title).get());
        // Index 2 is "Cancel", the index that a tap outside reports.
        objc::send<void>(sheet, "setCancelButtonIndex:", NSInteger{2});
        // Worked example: the anchor's bottom is 200+50=250 and its centre x is 350, so the
        // 320-wide panel starts at 350-160=190.
        objc::send<void>(sheet, "showFromRect:inView:animated:", objc::CGRectMake(300, 200, 100, 50),
                         objc::send<Ref<>>(root, "view").get(), true);
    });
    driver().settle();
    // Three rows (the title and two files) under the anchor.
    EXPECT_EQ(panelLine(),
              "_UIPopoverView (190,250,320,166) arrow=up anchor=(300,200,100,50) bg=rgba(0.97,0.97,0.97,1)");
    EXPECT_TRUE(driver().exists(ViewQuery::withText("b.m4a")));
    EXPECT_FALSE(driver().exists(ViewQuery::withText("Cancel"))) << "a pad's sheet shows no cancel button";
    // The tap outside stands for the cancel button, so all three delegate calls carry index 2.
    driver().tapOutsidePopover();
    EXPECT_EQ(takeEvents(), (Strings{"clickedButtonAtIndex 2", "willDismissWithButtonIndex 2",
                                     "didDismissWithButtonIndex 2"}));
    EXPECT_EQ(panelLine(), "");
    run([&] { EXPECT_FALSE(objc::send<bool>(sheet, "isVisible")); });
    // Released here, while the app still runs, before TearDown.
    sheet = nullptr;
}

// app().run reports whether the app survived the block.
TEST_F(PopoverTest, FromAViewInNoWindowEndsTheApp) {
    bool alive = app().run([&] {
        window = nav = root = shareItem = watcher = nullptr; // nothing of the app outlives it
        Ref<> content = makeController("RecordingController", "Q");
        Ref<> p = objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UIPopoverController"), "alloc"),
                                    "initWithContentViewController:", content.get());
        // This view is never added to a window, which is the condition that ends the app.
        Ref<> loose = objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UIView"), "alloc"),
                                        "initWithFrame:", objc::CGRectMake(0, 0, 10, 10));
        objc::send<void>(p, "presentPopoverFromRect:inView:permittedArrowDirections:animated:",
                         objc::CGRectMake(0, 0, 1, 1), loose.get(), UIPopoverArrowDirectionAny, true);
    });
    EXPECT_FALSE(alive);
    EXPECT_EQ(app().crashReason(), "Popovers cannot be presented from a view which does not have a window.");
}

// Uses AppTest's default profile, which the test below expects not to be a pad.
class PhonePopoverTest : public AppTest {};

TEST_F(PhonePopoverTest, APhoneHasNone) {
    bool alive = app().run([&] {
        Ref<> content =
            objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UIViewController"), "alloc"), "init");
        // Only the initializer is called; the idiom check there ends the app before anything is
        // presented.
        objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UIPopoverController"), "alloc"),
                          "initWithContentViewController:", content.get());
    });
    EXPECT_FALSE(alive);
    EXPECT_EQ(app().crashReason(), "-[UIPopoverController initWithContentViewController:] called when not "
                                   "running under UIUserInterfaceIdiomPad.");
}

} // namespace
} // namespace uikit::testing
