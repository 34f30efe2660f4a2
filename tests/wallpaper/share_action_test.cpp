// The browser's share button and "Save As Wallpaper": what the sheet offers, the preview screen
// it leads to, the wallpaper file written before the messenger is told, and what happens when
// the user cancels, when nothing is loaded, when the write fails or when the messenger lacks
// what the activity relies on.
#include "wallpaper_device.h"

#include "foundation/ns.h"
#include "runtime/block.h"
#include "uikit/ui_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace brimolt::wallpaper::testing {
namespace {

using objc::BOOL;
using objc::id;
using objc::Ref;
using objc::SEL;
using objc::send;
using uikit::automation::Driver;
using uikit::automation::ViewQuery;

constexpr const char* kSaveAsWallpaper = "Save As Wallpaper";
constexpr const char* kActivityType = "com.dorvanel.WallpaperActivity";
// The fixture writes the phone icon at 60 by 60 and the pad icon at 76 by 76, so an icon's width
// tells which file was loaded.
constexpr const char* kPhoneIcon = "/Library/Application Support/Brimolt/WALPActivityiPhone.png";
constexpr const char* kPadIcon = "/Library/Application Support/Brimolt/WALPActivityIpad.png";

// Checks whether a controller class is currently on screen by matching its name exactly against
// the driver's list.
bool onScreen(Driver& screen, const std::string& controllerClass) {
    auto list = screen.controllersOnScreen();
    return std::find(list.begin(), list.end(), controllerClass) != list.end();
}

// Matches by exact title. When no sheet is open the list is empty, which the tests also use as the
// sign that the sheet closed.
bool offers(Driver& screen, const std::string& title) {
    auto offered = screen.offeredActivities();
    return std::any_of(offered.begin(), offered.end(), [&](const auto& a) { return a.title == title; });
}

// A device with the library serving copy 0, the switch on, the activity's icons installed and
// the given wallpaper files in the suite's folder, with the messenger on the wallpaper screen.
class ShareFixture {
  public:
    // Everything the messenger reads at launch is written before it is installed and launched: the
    // library, the switch for copy 0, both icons and the wallpaper files. The names in omit are
    // passed to the messenger install to leave those parts out of it.
    explicit ShareFixture(std::vector<std::string> wallpapers = {"a.png", "b.png"},
                          std::vector<std::string> omit = {}, std::string_view profile = "iphone5-ios7")
        : d(profile) {
        d.installLibrary();
        d.writeMainPreferences({{"WHATSAPP", true}, {"activeWallpaper", true}});
        d.writeImage(kPhoneIcon, 60, 60);
        d.writeImage(kPadIcon, 76, 76);
        // Each image is 8 points wider than the one before, so the files differ. With a.png and
        // b.png the widths are 48 and 56, both 96 high. A broken file takes no width, so good.png
        // after broken.png is 48 wide.
        std::uint32_t width = 40;
        for (const std::string& name : wallpapers) {
            if (name.starts_with("broken")) // a file that is no image
                d.writeFile(std::string(kSuiteFolder) + name, "not an image");
            else
                d.writeImage(std::string(kSuiteFolder) + name, width += 8, 96);
        }
        d.installMessenger(kCopy0, std::move(omit));
        // The pointer refers to a process the device keeps, so it stays usable only while d lives.
        process = &d.launch(kCopy0);
        // The driver can be made only once the app is running, so it sits in an optional filled
        // after launch.
        screen.emplace(d.driver(kCopy0));
        d.openWallpaperScreen(*screen);
        wallpaperPath = process->homePath() + "/Library/wallpaper.png";
    }

    // Opens the browser on the photo at an index and presses the share button.
    void shareBrowserPhoto(std::size_t index) {
        screen->tap("New Wallpapers");
        // Cells are found front to back: the last one added comes first.
        std::size_t cells = screen->findAll(ViewQuery::ofClass("BRTPhotoGridCell")).size();
        // A failed assertion here returns only from this helper, not from the calling test.
        ASSERT_LT(index, cells);
        // Two cells and index 1 give nth(0), the cell found first.
        screen->tap(ViewQuery::ofClass("BRTPhotoGridCell").nth(cells - 1 - index));
        // Exactly one log line must show that the browser opened at the intended index.
        ASSERT_EQ(d.logLines("Did start viewing photo at index " + std::to_string(index)), 1u);
        pressShare();
    }
    void pressShare() { screen->tap(ViewQuery::withText("Share")); }

    // Records each "WallpaperDidChangeNotification" with the wallpaper file as it is then.
    void observeWallpaperChanges() {
        // The observer has no object and no queue, so it fires for any sender and runs
        // synchronously on the posting thread. The file read in the block is therefore the file as
        // it was when the notification went out.
        runIn(*process, [&] {
            Ref<> center =
                send<Ref<>>(objc::objc_getClass("NSNotificationCenter"), OBJC_SEL("defaultCenter"));
            Ref<> block = objc::block_make(
                [this](id) { postedWithFile.push_back(d.device().readFile(wallpaperPath)); });
            send<Ref<>>(center, OBJC_SEL("addObserverForName:object:queue:usingBlock:"),
                        ns::str("WallpaperDidChangeNotification"), nullptr, nullptr, block);
        });
    }

    // Counts activityDidFinish: sent to each WALPActivity, keeping UIActivity's own handling.
    void countActivityEnds() {
        runIn(*process, [&] {
            objc::Class cls = objc::objc_getClass("WALPActivity");
            ASSERT_NE(cls, nullptr);
            // The method is added to WALPActivity itself, and its call on super keeps UIActivity's
            // handling. The type encoding follows the width of BOOL: bool on arm64 and signed char
            // elsewhere.
            objc::class_addMethod(cls, OBJC_SEL("activityDidFinish:"),
                                  objc::imp_make([this, cls](id self, SEL sel, BOOL completed) {
                                      ends.push_back({self, completed});
                                      objc::sendSuper<void>(cls, self, sel, completed);
                                  }),
                                  objc::Runtime::current()->arch() == objc::Arch::arm64 ? "v@:B" : "v@:c");
        });
    }

    // Follows the key window's root controller to its selected navigation controller and returns
    // the controller on top, which is the photo browser once it is open.
    Ref<> browser() {
        Ref<> top;
        runIn(*process, [&] {
            Ref<> app = send<Ref<>>(objc::objc_getClass("UIApplication"), OBJC_SEL("sharedApplication"));
            Ref<> tabs = send<Ref<>>(send<Ref<>>(app, OBJC_SEL("keyWindow")), OBJC_SEL("rootViewController"));
            Ref<> nav = send<Ref<>>(tabs, OBJC_SEL("selectedViewController"));
            top = send<Ref<>>(nav, OBJC_SEL("topViewController"));
        });
        return top;
    }

    WallpaperDevice d;
    sim::Process* process = nullptr;
    std::optional<Driver> screen;
    std::string wallpaperPath;
    // The wallpaper file's contents at the time of each notification, in order.
    std::vector<std::string> postedWithFile;
    // Each activity that was sent activityDidFinish:, paired with its completed flag.
    std::vector<std::pair<id, bool>> ends;
};

TEST(SaveAsWallpaper, ConfirmWritesThePngOfTheChosenImageBeforeTellingTheMessenger) {
    ShareFixture f;
    f.observeWallpaperChanges();
    // The old contents are read before anything is shared, so the test can prove that nothing is
    // written until Set is tapped.
    std::string oldWallpaper = f.d.device().readFile(f.wallpaperPath);
    f.shareBrowserPhoto(1);

    auto offered = f.screen->offeredActivities();
    ASSERT_FALSE(offered.empty());
    // Application activities come after the system's, so the wallpaper activity is expected last.
    EXPECT_EQ(offered.back().title, kSaveAsWallpaper) << "application activities follow the system's";
    EXPECT_EQ(offered.back().type, kActivityType);
    EXPECT_GT(offered.size(), 1u) << "the system's own activities are offered too";

    f.screen->chooseActivity(kSaveAsWallpaper);
    EXPECT_EQ(f.d.logLines("-[WALPActivity activityViewController]"), 1u);
    ASSERT_TRUE(onScreen(*f.screen, "WAWallpaperPreviewController"));
    EXPECT_TRUE(f.postedWithFile.empty());
    EXPECT_EQ(f.d.device().readFile(f.wallpaperPath), oldWallpaper)
        << "nothing is written before the user sets it";

    // The preview hands over the image it shows: the browser's photo 1.
    std::string expectedPng;
    runIn(*f.process, [&] {
        Ref<> preview = send<Ref<>>(f.browser(), OBJC_SEL("presentedViewController"));
        // The image is read from the controller two presentations below the browser.
        Ref<> shown =
            send<Ref<>>(send<Ref<>>(preview, OBJC_SEL("presentedViewController")), OBJC_SEL("image"));
        Ref<> photo = send<Ref<>>(f.browser(), OBJC_SEL("photoAtIndex:"), objc::NSUInteger{1});
        // Pointer equality proves that the very image object of photo 1 was handed over, not just
        // an image with equal contents.
        EXPECT_EQ(shown.get(), send<Ref<>>(photo, OBJC_SEL("underlyingImage")).get());
        // The expected bytes come from the same PNG encoder in the same process, so a byte
        // comparison with the file is meaningful.
        Ref<> png = uikit::UIImagePNGRepresentation(shown);
        auto bytes = ns::bytes(png);
        expectedPng.assign(bytes.begin(), bytes.end());
    });
    ASSERT_FALSE(expectedPng.empty());

    f.screen->tap("Set");
    EXPECT_EQ(f.d.device().readFile(f.wallpaperPath), expectedPng);
    ASSERT_EQ(f.postedWithFile.size(), 1u);
    // The notification must come after the complete file is in place, not merely come at all.
    EXPECT_EQ(f.postedWithFile[0], expectedPng) << "the file is in place when the messenger is told";
    EXPECT_FALSE(onScreen(*f.screen, "WAWallpaperPreviewController"));
    EXPECT_TRUE(f.screen->offeredActivities().empty()) << "the sheet closed";
    EXPECT_TRUE(onScreen(*f.screen, "BRTPhotoBrowser"));
    EXPECT_TRUE(f.process->isRunning()) << f.process->crashReason();
}

TEST(SaveAsWallpaper, CancelInThePreviewWritesNothingAndPostsNothing) {
    ShareFixture f;
    f.observeWallpaperChanges();
    std::string oldWallpaper = f.d.device().readFile(f.wallpaperPath);
    f.shareBrowserPhoto(0);
    f.screen->chooseActivity(kSaveAsWallpaper);
    f.screen->tap("Cancel");

    // Cancel must leave both the file and the notification record untouched, and must close the
    // preview and the sheet.
    EXPECT_EQ(f.d.device().readFile(f.wallpaperPath), oldWallpaper);
    EXPECT_TRUE(f.postedWithFile.empty());
    EXPECT_FALSE(onScreen(*f.screen, "WAWallpaperPreviewController"));
    EXPECT_TRUE(f.screen->offeredActivities().empty());
    EXPECT_TRUE(f.process->isRunning()) << f.process->crashReason();
}

TEST(SaveAsWallpaper, EachPressEndsThePreviousActivityAndOffersAFreshOne) {
    ShareFixture f;
    f.countActivityEnds();
    f.shareBrowserPhoto(0);
    Ref<> first;
    // requestAct is the browser's current activity object, read straight from the messenger.
    runIn(*f.process, [&] { first = send<Ref<>>(f.browser(), OBJC_SEL("requestAct")); });
    ASSERT_TRUE(first);
    EXPECT_TRUE(f.ends.empty()) << "the first press has no earlier activity to end";

    // The sheet closed without a choice: nothing chosen, nothing written.
    f.screen->chooseActivity("Cancel");
    // No temporary file exists beside the wallpaper, so no write was started when the sheet closed
    // without a choice.
    EXPECT_FALSE(f.d.device().exists(f.wallpaperPath + ".tmp"));
    f.pressShare();
    Ref<> second;
    runIn(*f.process, [&] { second = send<Ref<>>(f.browser(), OBJC_SEL("requestAct")); });
    // The second press ends the earlier activity exactly once, marks it completed, and then
    // creates a new activity.
    ASSERT_EQ(f.ends.size(), 1u);
    EXPECT_EQ(f.ends[0].first, first.get());
    EXPECT_TRUE(f.ends[0].second) << "ended as completed";
    EXPECT_NE(second.get(), first.get());
    EXPECT_TRUE(offers(*f.screen, kSaveAsWallpaper));
}

TEST(SaveAsWallpaper, NoSheetWhileTheCurrentPhotoHasNoImage) {
    // broken.png comes first, so photo 0 is the file that does not load.
    ShareFixture f({"broken.png", "good.png"});
    // The browser shows the photo of a file that is no image as failed, with no image.
    f.shareBrowserPhoto(0);
    EXPECT_TRUE(f.screen->exists(ViewQuery::withText("Failed to load")));
    EXPECT_TRUE(f.screen->offeredActivities().empty());
    Ref<> sheet;
    // Asked directly, the browser gives no sheet for the failed photo.
    runIn(*f.process, [&] { sheet = send<Ref<>>(f.browser(), OBJC_SEL("activityViewController")); });
    EXPECT_FALSE(sheet);
    EXPECT_TRUE(f.process->isRunning()) << f.process->crashReason();
}

TEST(SaveAsWallpaper, AFailedWriteKeepsTheOldFileStillTellsTheMessengerAndShowsNothing) {
    ShareFixture f;
    f.observeWallpaperChanges();
    f.d.writeFile(f.wallpaperPath, "old wallpaper");
    // The wallpaper's folder is root's: the messenger (mobile) may still write the old file in
    // place, but can make no new file beside it, so only a write that is not atomic gets through.
    const std::string folder = std::filesystem::path(f.wallpaperPath).parent_path().string();
    // The folder now belongs to root with mode 0755. The messenger can still overwrite the
    // existing file but cannot create a new file beside it.
    f.d.device().ownership().setAttributes(folder, {sim::FileUser::Root, 0755});
    f.shareBrowserPhoto(0);
    f.screen->chooseActivity(kSaveAsWallpaper);
    f.screen->tap("Set");

    // The old contents are kept, yet the notification is still posted once and no alert is shown.
    EXPECT_EQ(f.d.device().readFile(f.wallpaperPath), "old wallpaper");
    EXPECT_EQ(f.postedWithFile.size(), 1u);
    EXPECT_FALSE(f.screen->alert());
    EXPECT_TRUE(f.screen->offeredActivities().empty());
    EXPECT_TRUE(f.process->isRunning()) << f.process->crashReason();
}

// Without the preview screen or the wallpaper path the activity ends without writing, posting
// or ending the messenger.
TEST(SaveAsWallpaper, AMessengerWithoutWhatTheActivityNeedsStaysUpAndUnchanged) {
    // omit names either a class or a class and one of its methods to leave out of the messenger.
    // confirmInPreview is set only where the preview exists, because only then is there a Set
    // button to tap.
    struct Case {
        const char* omit;
        bool confirmInPreview;
    };
    for (const Case& c : {Case{"WAWallpaperPreviewController", false},
                          Case{"WhatsAppAppDelegate wallpaperImagePath", true}}) {
        SCOPED_TRACE(c.omit);
        ShareFixture f({"a.png"}, {c.omit});
        f.observeWallpaperChanges();
        f.shareBrowserPhoto(0);
        ASSERT_TRUE(offers(*f.screen, kSaveAsWallpaper));
        f.screen->chooseActivity(kSaveAsWallpaper);
        if (c.confirmInPreview)
            f.screen->tap("Set");
        EXPECT_TRUE(f.screen->offeredActivities().empty()) << "the sheet closed";
        EXPECT_FALSE(onScreen(*f.screen, "WAWallpaperPreviewController"));
        EXPECT_TRUE(f.postedWithFile.empty());
        EXPECT_TRUE(f.process->isRunning()) << f.process->crashReason();
    }
}

// The activity's own answers, asked directly in the messenger.
TEST(WALPActivity, OffersItselfForImagesOnlyAndTakesTheLastImage) {
    ShareFixture f({"a.png"});
    runIn(*f.process, [&] {
        objc::Class image = objc::objc_getClass("UIImage");
        auto load = [&](const char* name) {
            return send<Ref<>>(image, OBJC_SEL("imageWithContentsOfFile:"),
                               ns::str(std::string(kSuiteFolder) + name));
        };
        // The same file is loaded twice to get two distinct objects, so pointer comparisons show
        // which image was kept.
        Ref<> first = load("a.png");
        Ref<> second = load("a.png");
        ASSERT_TRUE(first && second);
        ASSERT_NE(first.get(), second.get());
        Ref<> activity = send<Ref<>>(send<Ref<>>(objc::objc_getClass("WALPActivity"), OBJC_SEL("alloc")),
                                     OBJC_SEL("init"));
        auto sharedImage = [&] {
            // The ivar is read directly, since the activity has no accessor for it.
            return objc::object_getIvar(activity,
                                        objc::class_getInstanceVariable(activity->isa, "sharedImage"));
        };

        struct Case {
            const char* what;
            Ref<> items;
            bool offered;
            id shared; // sharedImage after prepareWithActivityItems:
        };
        // The cases run in order against one activity, so the last case checks that an image-free
        // array keeps the image from the case before it.
        Case cases[] = {
            {"no items", ns::array({}), false, nullptr},
            {"text only", ns::array({ns::str("hello")}), false, nullptr},
            {"one image after text", ns::array({ns::str("caption"), first}), true, first.get()},
            {"two images: the last", ns::array({first, ns::str("x"), second}), true, second.get()},
            {"no image keeps the earlier one", ns::array({ns::str("x")}), false, second.get()},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(send<BOOL>(activity, OBJC_SEL("canPerformWithActivityItems:"), c.items.get()),
                      c.offered);
            send<void>(activity, OBJC_SEL("prepareWithActivityItems:"), c.items.get());
            EXPECT_EQ(sharedImage().get(), c.shared);
        }
        EXPECT_EQ(ns::toStd(send<Ref<>>(activity, OBJC_SEL("activityType"))), kActivityType);
        EXPECT_EQ(ns::toStd(send<Ref<>>(activity, OBJC_SEL("activityTitle"))), kSaveAsWallpaper)
            << "the key itself where the messenger has no translation";
    });
}

TEST(WALPActivity, ShowsThePadIconOnAPadAndThePhoneIconElsewhere) {
    struct Case {
        const char* profile;
        double side;
    };
    // Only the pad profile expects the 76-wide icon; both phone profiles, on either system
    // version, expect 60.
    for (const Case& c : {Case{"ipad-ios7", 76}, Case{"iphone5-ios7", 60}, Case{"iphone4s-ios6", 60}}) {
        SCOPED_TRACE(c.profile);
        ShareFixture f({"a.png"}, {}, c.profile);
        runIn(*f.process, [&] {
            Ref<> activity = send<Ref<>>(send<Ref<>>(objc::objc_getClass("WALPActivity"), OBJC_SEL("alloc")),
                                         OBJC_SEL("init"));
            Ref<> icon = send<Ref<>>(activity, OBJC_SEL("activityImage"));
            ASSERT_TRUE(icon);
            EXPECT_EQ(send<objc::CGSize>(icon, OBJC_SEL("size")).width, c.side);
        });
    }
}

TEST(WALPActivity, AMissingIconStillOffersTheActivity) {
    ShareFixture f({"a.png"});
    // The phone icon is removed from the host file system after launch, and the activity is still
    // offered.
    std::filesystem::remove(f.d.device().hostPath(kPhoneIcon));
    f.shareBrowserPhoto(0);
    EXPECT_TRUE(offers(*f.screen, kSaveAsWallpaper));
}

} // namespace
} // namespace brimolt::wallpaper::testing
