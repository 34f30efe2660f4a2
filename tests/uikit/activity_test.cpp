// The share sheet: which activities it offers for its items and the iOS version, an
// application activity that shows its own screen and ends itself, system activities, cancel.
#include "uikit_test_support.h"

#include "foundation/array_object.h"
#include "image/png_codec.h"
#include "runtime/block.h"
#include "uikit/ui_activity.h"
#include "uikit/ui_image.h"
#include "uikit/ui_screen.h"

namespace uikit::testing {
namespace {

using Strings = std::vector<std::string>;

// Fixture around an app whose delegate makes a window with a recording "Browser" root screen; the
// tests present share sheets from that root and check the recorded events and the activities the
// driver sees.
class ShareSheetTest : public AppTest {
  protected:
    // The profile chooses the device and iOS version; a subclass passes another one to test a
    // different system.
    explicit ShareSheetTest(const char* profile = "iphone5-ios7") : AppTest(profile) {}

    void SetUp() override {
        // Every class is defined inside the app before launch, which is given the delegate class
        // by name.
        defineRecordingController("RecordingController");
        run([&] {
            auto record = recorder();
            // A preview screen with a "Set" button that ends the activity that made it.
            objc::ClassBuilder p(rt(), "PreviewController", "RecordingController");
            // The preview holds its activity strongly, so set: can still reach it when the button
            // is tapped.
            p.ivar("_activity", "@", objc::IvarOwnership::Strong);
            p.method("set:", [](id self, SEL, id) {
                Ref<> activity = objc::object_getIvar(
                    self, objc::class_getInstanceVariable(objc::object_getClass(self), "_activity"));
                // Reports completion to the activity; the tests expect the screens to close and
                // the completion handler to record the type as completed.
                objc::send<void>(activity, "activityDidFinish:", true);
            });
            p.build();
            // An activity offered for images; its screen is the preview.
            objc::ClassBuilder a(rt(), "WallpaperActivity", "UIActivity");
            a.method("activityType", [](id, SEL) { return ns::str("com.test.WallpaperActivity"); });
            a.method("activityTitle", [](id, SEL) { return ns::str("Save As Wallpaper"); });
            // Offered only when at least one item is an image; an empty item list gives false.
            a.method("canPerformWithActivityItems:", [](id, SEL, id items) -> BOOL {
                for (const Ref<>& item : ns::items(items))
                    if (ns::isKind(item, "UIImage"))
                        return true;
                return false;
            });
            // Records how many items the activity was given, e.g. "prepare with 2 items" for a
            // caption and an image.
            a.method("prepareWithActivityItems:", [record](id, SEL, id items) {
                record("prepare with " + std::to_string(ns::count(items)) + " items");
            });
            // Builds a new preview each time it is asked, with a "Set" button whose tap calls set:
            // on that preview, ending this activity.
            a.method("activityViewController", [this](id self, SEL) {
                Ref<> preview = makeController("PreviewController", "Preview");
                objc::object_setIvar(
                    preview, objc::class_getInstanceVariable(objc::object_getClass(preview), "_activity"),
                    self);
                Ref<> set =
                    objc::send<Ref<>>(objc::objc_getClass("UIButton"), "buttonWithType:", NSInteger{0});
                objc::send<void>(set, "setFrame:", objc::CGRectMake(100, 300, 120, 40));
                objc::send<void>(set, "setTitle:forState:", ns::str("Set").get(), NSUInteger{0});
                objc::send<void>(set, "addTarget:action:forControlEvents:", preview.get(),
                                 objc::sel_registerName("set:"), NSUInteger{1 << 6});
                objc::send<void>(objc::send<Ref<>>(preview, "view"), "addSubview:", set.get());
                return preview;
            });
            a.build();
            objc::ClassBuilder d(rt(), "SharingAppDelegate", "UIResponder");
            d.method("application:didFinishLaunchingWithOptions:", [this](id, SEL, id, id) -> BOOL {
                window = objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UIWindow"), "alloc"),
                                           "initWithFrame:", screenBounds());
                // The root is kept in the fixture so share can present from it.
                root = makeController("RecordingController", "Browser");
                objc::send<void>(window, "setRootViewController:", root.get());
                objc::send<void>(window, "makeKeyAndVisible");
                return true;
            });
            d.build();
        });
        launch("SharingAppDelegate");
        // Drops the events recorded during launch so each test sees only its own.
        takeEvents();
    }
    void TearDown() override { window = root = nullptr; }

    // Presents a sheet for the items (made as the app) from the root screen; the completion
    // handler records.
    void share(const std::function<std::vector<Ref<>>()>& makeItems,
               const std::vector<std::string>& excluded = {}) {
        // Items are made inside the app. Each sheet carries one WallpaperActivity as its
        // application activity, and the exclusion list is set even when empty.
        run([&] {
            std::vector<Ref<>> items = makeItems();
            auto record = recorder();
            Ref<> activity = objc::send<Ref<>>(
                objc::send<Ref<>>(objc::objc_getClass("WallpaperActivity"), "alloc"), "init");
            Ref<> sheet =
                objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UIActivityViewController"), "alloc"),
                                  "initWithActivityItems:applicationActivities:", ns::makeArray(items).get(),
                                  ns::array({activity}).get());
            std::vector<Ref<>> types;
            for (const std::string& t : excluded)
                types.push_back(ns::str(t));
            objc::send<void>(sheet, "setExcludedActivityTypes:", ns::makeArray(types).get());
            // The handler records the chosen type, or "nil" when the sheet was cancelled, followed
            // by whether it completed.
            objc::send<void>(sheet, "setCompletionHandler:",
                             objc::block_make([record](id type, BOOL completed) {
                                 record("finished " + (type ? ns::toStd(type) : std::string("nil")) +
                                        (completed ? " completed" : " not completed"));
                             }).get());
            objc::send<void>(root, "presentViewController:animated:completion:", sheet.get(), true, nullptr);
        });
        // settle lets the animated presentation finish before the test reads the offered
        // activities.
        driver().settle();
    }
    static Ref<> image() {
        // A 4 by 4 pixel image, which is all canPerformWithActivityItems: needs to see an image
        // item.
        return makeImage(brimolt::image::ImageData::fromPixels(brimolt::image::RgbaPixels(4, 4)));
    }
    Strings titles() {
        Strings t;
        for (const auto& a : driver().offeredActivities())
            t.push_back(a.title);
        return t;
    }

    Ref<> window, root;
};

// Mail, Message and Copy are excluded, so with an image the list holds the remaining system
// activities with the wallpaper activity last; showing the sheet sends the Browser screen no
// disappear events.
TEST_F(ShareSheetTest, OffersTheSystemActivitiesForTheItemsThenTheApplicationsMinusExclusions) {
    share([] { return std::vector<Ref<>>{image()}; },
          {UIActivityTypeMail, UIActivityTypeMessage, UIActivityTypeCopyToPasteboard});
    EXPECT_EQ(titles(), (Strings{"AirDrop", "Twitter", "Facebook", "Print", "Assign to Contact", "Save Image",
                                 "Save As Wallpaper"}));
    EXPECT_TRUE(takeEvents().empty()) << "the screen below the sheet stays on screen";
    driver().chooseActivity("Cancel");
    EXPECT_EQ(takeEvents(), (Strings{"finished nil not completed"}));
    EXPECT_TRUE(driver().offeredActivities().empty());

    // Text and a link hold no image, so the wallpaper activity is missing; Message, Mail and Copy
    // come back because nothing is excluded.
    share([] { return std::vector<Ref<>>{ns::str("I like it"), ns::url("http://example.com/")}; });
    EXPECT_EQ(titles(),
              (Strings{"AirDrop", "Message", "Mail", "Twitter", "Facebook", "Copy", "Add to Reading List"}))
        << "no image, so no wallpaper activity";
}

TEST_F(ShareSheetTest, ChosenActivityShowsItsScreenAndItsEndClosesEverything) {
    share([] { return std::vector<Ref<>>{ns::str("caption"), image()}; });
    driver().chooseActivity("Save As Wallpaper");
    // The chosen activity's screen replaces the browser: prepare runs first, then the preview
    // loads, and the two screens' appearance callbacks interleave.
    EXPECT_EQ(takeEvents(),
              (Strings{"prepare with 2 items", "Preview viewDidLoad", "Browser viewWillDisappear",
                       "Preview viewWillAppear", "Browser viewDidDisappear", "Preview viewDidAppear"}));
    driver().tap("Set");
    // Ending the activity returns to the browser; the completion handler records the activity type
    // only after the appearance callbacks.
    EXPECT_EQ(takeEvents(),
              (Strings{"Preview viewWillDisappear", "Browser viewWillAppear", "Preview viewDidDisappear",
                       "Browser viewDidAppear", "finished com.test.WallpaperActivity completed"}));
    // Nothing is left presented on the root, so the sheet has gone as well.
    run([&] { EXPECT_EQ(objc::send<Ref<>>(root, "presentedViewController").get(), nullptr); });
}

TEST_F(ShareSheetTest, SystemActivityFinishesAtOnce) {
    share([] { return std::vector<Ref<>>{image()}; });
    // A system activity shows no screen, so the handler records it as completed at once.
    driver().chooseActivity(UIActivityTypeSaveToCameraRoll);
    EXPECT_EQ(takeEvents(), (Strings{"finished com.apple.UIKit.activity.SaveToCameraRoll completed"}));
}

// activityDidFinish: on an activity that no sheet presented records nothing, not even a
// completion.
TEST_F(ShareSheetTest, AnActivityThatWasNeverChosenIgnoresItsEnd) {
    run([&] {
        Ref<> activity =
            objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("WallpaperActivity"), "alloc"), "init");
        objc::send<void>(activity, "activityDidFinish:", true);
    });
    EXPECT_TRUE(takeEvents().empty());
}

class IOS6ShareSheetTest : public ShareSheetTest {
  protected:
    IOS6ShareSheetTest() : ShareSheetTest("iphone4s-ios6") {}
};

// On iOS 6 a link is offered neither AirDrop nor Add to Reading List, both of which the iOS 7 list
// includes for text and a link.
TEST_F(IOS6ShareSheetTest, OffersNoActivitiesThatCameWithIOS7) {
    share([] { return std::vector<Ref<>>{ns::url("http://example.com/")}; });
    EXPECT_EQ(titles(), (Strings{"Message", "Mail", "Twitter", "Facebook", "Copy"}));
}

} // namespace
} // namespace uikit::testing
