// The open-in activity on its own: its image by system version, which items it takes, the
// file-choice sheet for several files, and performing without a super view controller.
#include "music_device.h"

#include "foundation/ns.h"
#include "image/image_data.h"
#include "runtime/block.h"
#include "runtime/class_builder.h"
#include "uikit/ui_activity.h"
#include "uikit/ui_popover_controller.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brimolt::musicapp::testing {
namespace {

using objc::id;
using objc::Ref;
using objc::send;
using ::testing::ElementsAre;
using uikit::automation::ViewQuery;

// MusicDevice writes both images as 8x8 PNGs; the first test below enlarges the older one.
constexpr const char* kOldImage = "/Library/Application Support/Brimolt/ZEPOpenInActivity@2x.png";
constexpr const char* kNewImage = "/Library/Application Support/Brimolt/ZEPOpenInActivity7@2x.png";

// Built with no view and the rectangle {1,2,3,4}, which the rect tests expect back. Call it only
// inside the app's runtime.
Ref<> newActivity() {
    Ref<> a = send<Ref<>>(objc::objc_getClass("ZEPOpenInActivity"), OBJC_SEL("alloc"));
    return send<Ref<>>(a, OBJC_SEL("initWithView:andRect:"), nullptr, objc::CGRect{{1, 2}, {3, 4}});
}

// Loads the file directly, as the reference to compare the activity's image against.
Ref<> imageAt(const char* path) {
    return send<Ref<>>(objc::objc_getClass("UIImage"), OBJC_SEL("imageWithContentsOfFile:"),
                       ns::str(path).get());
}

class ImageByVersion : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

// Only the first character of the system version counts: 6.1.3 takes the older image, 7.0.4 and
// 7.1 the newer one.
TEST_P(ImageByVersion, FollowsTheFirstDigitOfTheSystemVersion) {
    auto [profile, expected] = GetParam();
    MusicDevice d(profile);
    // The older image gets a size of its own, so the two tell apart.
    auto larger =
        brimolt::image::ImageData::fromPixels(brimolt::image::RgbaPixels(24, 24))->pngRepresentation();
    d.device().writeFile(kOldImage, std::string(larger.begin(), larger.end()));
    sim::Process& p = d.launch();
    runIn(p, [&] {
        Ref<> image = send<Ref<>>(newActivity(), OBJC_SEL("activityImage"));
        ASSERT_TRUE(image);
        objc::CGSize size = send<objc::CGSize>(image, OBJC_SEL("size"));
        // The size is compared with the image at the path expected for this profile.
        objc::CGSize want = send<objc::CGSize>(imageAt(expected), OBJC_SEL("size"));
        EXPECT_EQ(size.width, want.width);
        EXPECT_EQ(size.height, want.height);
        EXPECT_NE(send<objc::CGSize>(imageAt(kOldImage), OBJC_SEL("size")).width,
                  send<objc::CGSize>(imageAt(kNewImage), OBJC_SEL("size")).width);
    });
    // A missing image leaves the activity without one.
    std::filesystem::remove(d.device().hostPath(expected));
    // A fresh activity is needed, because the earlier one already loaded its image.
    runIn(p, [&] { EXPECT_FALSE(send<Ref<>>(newActivity(), OBJC_SEL("activityImage"))); });
}

// iOS 6 takes the older image; both iOS 7 profiles take the newer one. gtest names allow only
// letters, digits and underscores, so "iphone4s-ios6" becomes "iphone4s_ios6".
INSTANTIATE_TEST_SUITE_P(Versions, ImageByVersion,
                         ::testing::Values(std::pair{"iphone4s-ios6", kOldImage},
                                           std::pair{"iphone5-ios7", kNewImage},
                                           std::pair{"ipad-ios7", kNewImage}),
                         [](const auto& info) {
                             std::string name = info.param.first;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(OpenInActivity, TakesFileURLsOnlyInTheirOrder) {
    MusicDevice d;
    sim::Process& p = d.launch();
    runIn(p, [&] {
        Ref<> activity = newActivity();
        EXPECT_EQ(ns::toStd(send<Ref<>>(activity, OBJC_SEL("activityType"))), "ZEPOpenInActivity");
        EXPECT_EQ(ns::toStd(send<Ref<>>(activity, OBJC_SEL("activityTitle"))), "OpenIN ...");
        // The rectangle reads back as given to initWithView:andRect:.
        objc::CGRect rect = send<objc::CGRect>(activity, OBJC_SEL("rect"));
        EXPECT_EQ(rect, (objc::CGRect{{1, 2}, {3, 4}}));

        Ref<> song = ns::fileURL("/var/mobile/Library/Brimolt/BRTMusic/Song.mp3");
        Ref<> item = send<Ref<>>(objc::objc_getClass("QMMailActivityItem"),
                                 OBJC_SEL("mailActivityItemWithSelectionHandler:"), nullptr);
        Ref<> web = ns::url("https://example.com/a.mp3");
        // Accepted as soon as one file URL is present; web URLs, strings and an empty list are
        // refused.
        auto can = [&](std::initializer_list<ns::Item> items) {
            return send<objc::BOOL>(activity, OBJC_SEL("canPerformWithActivityItems:"),
                                    ns::array(items).get());
        };
        EXPECT_TRUE(can({song, item}));
        EXPECT_FALSE(can({web, "text"}));
        EXPECT_FALSE(can({}));

        Ref<> second = ns::fileURL("/tmp/b.m4a");
        // From [web, song, item, second] only the two file URLs remain, in their original order,
        // in an immutable array.
        send<void>(activity, OBJC_SEL("prepareWithActivityItems:"),
                   ns::array({web, song, item, second}).get());
        Ref<> urls = send<Ref<>>(activity, OBJC_SEL("fileURLs"));
        ASSERT_EQ(ns::count(urls), 2u);
        EXPECT_TRUE(ns::equal(ns::at(urls, 0), song));
        EXPECT_TRUE(ns::equal(ns::at(urls, 1), second));
        EXPECT_FALSE(ns::isKind(urls, "NSMutableArray"));
        // The UTI follows the extension: .mp3 gives "public.mp3".
        EXPECT_EQ(ns::toStd(send<Ref<>>(activity, OBJC_SEL("UTIForURL:"), song.get())), "public.mp3");
    });
}

// A sheet of the two files comes up inside the picker; the button of a file opens the menu for
// that file, Cancel finishes the activity as not completed.
class SeveralFiles : public ::testing::Test {
  protected:
    // Both files are written straight into the music folder, with no library songs. The messenger
    // is installed so it appears in the menu.
    void SetUp() override {
        d.installMessenger();
        d.device().writeFile(std::string(kMusicFolder) + "a.mp3", "aaa");
        d.device().writeFile(std::string(kMusicFolder) + "b.m4a", "bbb");
        sim::Process& p = d.launch();
        runIn(p, [&] {
            Ref<> app = send<Ref<>>(objc::objc_getClass("UIApplication"), OBJC_SEL("sharedApplication"));
            Ref<> navigation =
                send<Ref<>>(send<Ref<>>(app, OBJC_SEL("delegate")), OBJC_SEL("navigationController"));
            Ref<> picker = send<Ref<>>(send<Ref<>>(navigation, OBJC_SEL("topViewController")),
                                       OBJC_SEL("presentedViewController"));
            Ref<> activity =
                send<Ref<>>(send<Ref<>>(objc::objc_getClass("ZEPOpenInActivity"), OBJC_SEL("alloc")),
                            OBJC_SEL("initWithView:andRect:"), send<Ref<>>(picker, OBJC_SEL("view")).get(),
                            objc::CGRect{});
            Ref<> items = ns::array({ns::fileURL(std::string(kMusicFolder) + "a.mp3"),
                                     ns::fileURL(std::string(kMusicFolder) + "b.m4a")});
            Ref<> sheet =
                send<Ref<>>(send<Ref<>>(objc::objc_getClass("UIActivityViewController"), OBJC_SEL("alloc")),
                            OBJC_SEL("initWithActivityItems:applicationActivities:"), items.get(),
                            ns::array({activity}).get());
            // The sheet itself becomes the activity's super view controller.
            send<void>(activity, OBJC_SEL("setSuperViewController:"), sheet.get());
            send<void>(picker, OBJC_SEL("presentViewController:animated:completion:"), sheet.get(), true,
                       nullptr);
        });
        // Presentation has to finish before watchSheet looks for the sheet over the picker.
        d.settle();
        d.watchSheet();
        d.driver().chooseActivity("OpenIN ...");
    }
    MusicDevice d;
};

TEST_F(SeveralFiles, AFileButtonOpensTheMenuForThatFile) {
    EXPECT_TRUE(d.driver().exists(ViewQuery::withText("Select a file")));
    EXPECT_TRUE(d.driver().exists(ViewQuery::withText("a.mp3")));
    // Tapping b.m4a then the messenger: only b.m4a is copied into the messenger's inbox, and the
    // app ends.
    d.driver().tap("b.m4a");
    d.driver().tap("WhatsApp");
    d.settle();
    EXPECT_EQ(d.app(), nullptr);
    std::string inbox = d.device().findApp(kMessenger)->homePath + "/Documents/Inbox/";
    EXPECT_EQ(d.device().readFile(inbox + "b.m4a"), "bbb");
    EXPECT_FALSE(d.device().exists(inbox + "a.mp3"));
}

TEST_F(SeveralFiles, CancelFinishesWithoutEndingTheApp) {
    // Cancel closes the file sheet, records the activity as not completed, and leaves the app
    // running.
    d.driver().tap(ViewQuery::withText("Cancel"));
    d.settle();
    EXPECT_NE(d.app(), nullptr);
    EXPECT_THAT(d.sheetOutcomes, ElementsAre(std::pair<std::string, bool>{"ZEPOpenInActivity", false}));
    EXPECT_FALSE(d.driver().exists(ViewQuery::withText("Select a file")));
}

// Keeps a test's object for the life of the process it belongs to.
struct KeptObjects {
    // Lives in the process's state, so these references are released with the process rather than
    // when the test's frame ends.
    std::vector<Ref<>> objects;
};

// The delegate hears of the menu before it comes up and after it has closed, and the app then
// ends.
TEST(OpenInActivity, TellsItsDelegateAroundTheMenu) {
    MusicDevice d;
    d.installMessenger();
    d.addSong("Told", "mp3");
    sim::Process& p = d.launch();
    d.pick("Told");
    Ref<> sheet = d.presentedOverPicker();
    ASSERT_TRUE(sheet);
    std::vector<std::string> calls;
    runIn(p, [&] {
        // A recorder class built in the app's runtime; its methods append to calls through a
        // captured pointer.
        objc::ClassBuilder b(objc::Runtime::require(), "OpenInRecorder", "NSObject");
        auto* out = &calls;
        b.method("openInAppActivityWillPresentDocumentInteractionController:",
                 [out](id, objc::SEL, id) { out->push_back("will present"); });
        b.method("openInAppActivityDidDismissDocumentInteractionController:",
                 [out](id, objc::SEL, id) { out->push_back("did dismiss"); });
        b.build();
        Ref<> recorder = send<Ref<>>(send<Ref<>>(objc::objc_getClass("OpenInRecorder"), OBJC_SEL("alloc")),
                                     OBJC_SEL("init"));
        // Kept in process state, so the recorder lives as long as the app whatever the activity
        // holds it by.
        p.state<KeptObjects>().objects.push_back(recorder);
        auto* typed = objc::native_cast<uikit::UIActivityViewControllerObject>(sheet.get());
        ASSERT_NE(typed, nullptr);
        // The test takes the sheet's first application activity as the open-in activity.
        send<void>(typed->applicationActivities.at(0), OBJC_SEL("setDelegate:"), recorder.get());
        // The sheet reference is dropped inside the app's runtime rather than when the test's
        // frame ends.
        sheet = nullptr;
    });
    d.driver().chooseActivity("OpenIN ...");
    // "will present" is recorded as soon as the activity is chosen, while the menu is still up.
    EXPECT_THAT(calls, ElementsAre("will present"));
    d.driver().tap("WhatsApp");
    d.settle();
    // "did dismiss" comes only after the messenger is chosen and things settle, and the app then
    // ends.
    EXPECT_THAT(calls, ElementsAre("will present", "did dismiss"));
    EXPECT_EQ(d.app(), nullptr);
}

// The rectangle is read and written whole: a reader on another thread never sees half of a
// write.
TEST(OpenInActivity, RectIsNeverSeenHalfWritten) {
    MusicDevice d;
    sim::Process& p = d.launch();
    Ref<> activity;
    runIn(p, [&] { activity = newActivity(); });
    const objc::CGRect first{{1, 1}, {1, 1}};
    const objc::CGRect second{{2, 2}, {2, 2}};
    // The writer alternates the two rectangles while the reader reads as many times. Each thread
    // enters the process's runtime through RuntimeScope.
    constexpr int kRounds = 200000;
    std::atomic<int> torn{0};
    std::thread writer([&] {
        objc::RuntimeScope scope(&p.runtime());
        for (int i = 0; i < kRounds; ++i)
            send<void>(activity.get(), OBJC_SEL("setRect:"), i % 2 ? first : second);
    });
    std::thread reader([&] {
        objc::RuntimeScope scope(&p.runtime());
        for (int i = 0; i < kRounds; ++i) {
            objc::CGRect r = send<objc::CGRect>(activity.get(), OBJC_SEL("rect"));
            // The initial {1,2,3,4} is allowed too, since the reader may run before the first
            // write.
            bool whole = r == first || r == second || r == objc::CGRect{{1, 2}, {3, 4}};
            if (!whole)
                torn.fetch_add(1);
        }
    });
    writer.join();
    reader.join();
    EXPECT_EQ(torn.load(), 0);
    // The activity is released inside the app's runtime.
    runIn(p, [&] { activity = nullptr; });
}

// On a pad whose share sheet is shown in a popover (the activity's super view controller), the
// popover is closed (its delegate told, by the activity: closing a popover from the app tells
// the delegate nothing) and the menu comes up at once, in a popover of its own anchored at the
// rectangle in the super view. Choosing the messenger hands the song over; a tap outside the
// menu closes it without a choice. Either way the activity completes and the app ends.
class PadPopover : public ::testing::TestWithParam<bool> {};

TEST_P(PadPopover, ClosesTheSheetsPopoverAndOpensTheMenuAtTheRectangle) {
    // true chooses the messenger; false taps outside the menu.
    const bool chooseMessenger = GetParam();
    MusicDevice d("ipad-ios7");
    d.installMessenger();
    // A three-byte file, not a library song.
    d.device().writeFile(std::string(kMusicFolder) + "Song.mp3", "mp3");
    sim::Process& p = d.launch();
    std::vector<std::string> calls;
    // rect is in the picker view's coordinates; anchor is the same rectangle converted to window
    // coordinates, where the menu's popover is expected.
    const objc::CGRect rect{{100, 200}, {300, 50}};
    objc::CGRect anchor{};
    runIn(p, [&] {
        auto* out = &calls;
        objc::ClassBuilder delegate(objc::Runtime::require(), "PopoverDelegateRecorder", "NSObject");
        delegate.method("popoverControllerDidDismissPopover:",
                        [out](id, objc::SEL, id) { out->push_back("popover delegate told"); });
        delegate.build();
        Ref<> recorder = send<Ref<>>(
            send<Ref<>>(objc::objc_getClass("PopoverDelegateRecorder"), OBJC_SEL("alloc")), OBJC_SEL("init"));

        Ref<> app = send<Ref<>>(objc::objc_getClass("UIApplication"), OBJC_SEL("sharedApplication"));
        Ref<> navigation =
            send<Ref<>>(send<Ref<>>(app, OBJC_SEL("delegate")), OBJC_SEL("navigationController"));
        Ref<> picker = send<Ref<>>(send<Ref<>>(navigation, OBJC_SEL("topViewController")),
                                   OBJC_SEL("presentedViewController"));
        Ref<> pickerView = send<Ref<>>(picker, OBJC_SEL("view"));
        anchor = uikit::convertRect(objc::native_cast<uikit::UIViewObject>(pickerView.get()), rect, nullptr);
        Ref<> activity = send<Ref<>>(send<Ref<>>(objc::objc_getClass("ZEPOpenInActivity"), OBJC_SEL("alloc")),
                                     OBJC_SEL("initWithView:andRect:"), pickerView.get(), rect);
        Ref<> sheet =
            send<Ref<>>(send<Ref<>>(objc::objc_getClass("UIActivityViewController"), OBJC_SEL("alloc")),
                        OBJC_SEL("initWithActivityItems:applicationActivities:"),
                        ns::array({ns::fileURL(std::string(kMusicFolder) + "Song.mp3")}).get(),
                        ns::array({activity}).get());
        Ref<> popover =
            send<Ref<>>(send<Ref<>>(objc::objc_getClass("UIPopoverController"), OBJC_SEL("alloc")),
                        OBJC_SEL("initWithContentViewController:"), sheet.get());
        // The recorder counts delegate calls; the test expects exactly one.
        send<void>(popover, OBJC_SEL("setDelegate:"), recorder.get());
        auto* outcomes = &d.sheetOutcomes;
        // The outcome is recorded directly into sheetOutcomes, in the same form watchSheet uses.
        send<void>(sheet, OBJC_SEL("setCompletionHandler:"),
                   objc::block_make([outcomes](id type, bool completed) {
                       outcomes->emplace_back(ns::toStd(type), completed);
                   }).get());
        // The popover, not the sheet, is the super view controller here.
        send<void>(activity, OBJC_SEL("setSuperViewController:"), popover.get());
        send<void>(popover, OBJC_SEL("presentPopoverFromRect:inView:permittedArrowDirections:animated:"),
                   rect, pickerView.get(), uikit::UIPopoverArrowDirectionAny, true);
        // The app keeps its popover and the popover's delegate, as it must.
        p.state<KeptObjects>().objects.push_back(popover);
        p.state<KeptObjects>().objects.push_back(recorder);
    });
    d.settle();
    // Before choosing, the sheet is the last controller on screen.
    EXPECT_EQ(d.controllersOnScreen().back(), "UIActivityViewController") << "the sheet is up in its popover";
    d.driver().chooseActivity("OpenIN ...");
    // Choosing closes the sheet's popover, and the activity tells its delegate once.
    EXPECT_THAT(calls, ElementsAre("popover delegate told"));
    EXPECT_FALSE(d.driver().exists(ViewQuery::ofClass("UIActivityButton")))
        << "the sheet's popover is closed";
    std::string screen = d.driver().dump();
    // The dump shows the anchor's origin as integers with the given 300x50 size, e.g.
    // anchor=(x,y,300,50).
    std::string menuAnchor = "anchor=(" + std::to_string(static_cast<int>(anchor.origin.x)) + "," +
                             std::to_string(static_cast<int>(anchor.origin.y)) + ",300,50)";
    EXPECT_NE(screen.find(menuAnchor), std::string::npos) << screen;
    EXPECT_TRUE(d.driver().exists(ViewQuery::withText("WhatsApp")));
    // The menu's popover has no Cancel (the picker below keeps its own).
    Ref<> menu = d.driver().find(ViewQuery::ofClass("_UIPopoverView"));
    // Every Cancel on screen must lie outside the menu's popover view; the references are dropped
    // inside runIn.
    std::vector<Ref<>> cancels = d.driver().findAll(ViewQuery::withText("Cancel"));
    runIn(p, [&] {
        for (const Ref<>& c : cancels)
            EXPECT_FALSE(objc::native_cast<uikit::UIViewObject>(c.get())->isDescendantOf(
                objc::native_cast<uikit::UIViewObject>(menu.get())));
        menu = nullptr;
        cancels.clear();
    });

    if (chooseMessenger)
        d.driver().tap("WhatsApp");
    else
        d.driver().tapOutsidePopover();
    d.settle();
    // Still one call: closing the menu does not tell the sheet popover's delegate again.
    EXPECT_THAT(calls, ElementsAre("popover delegate told")) << "told once";
    // Both endings complete the activity and end the app; the song reaches the messenger, and the
    // messenger runs, only when it was chosen.
    EXPECT_THAT(d.sheetOutcomes, ElementsAre(std::pair<std::string, bool>{"ZEPOpenInActivity", true}));
    EXPECT_EQ(d.app(), nullptr);
    std::string inbox = d.device().findApp(kMessenger)->homePath + "/Documents/Inbox/Song.mp3";
    EXPECT_EQ(d.device().exists(inbox), chooseMessenger);
    EXPECT_EQ(d.device().findRunning(kMessenger) != nullptr, chooseMessenger);
}

// Instance names for true and false.
INSTANTIATE_TEST_SUITE_P(OpenInActivity, PadPopover, ::testing::Bool(), [](const auto& info) {
    return info.param ? "ChoosingTheMessenger" : "TappingOutside";
});

// Without a super view controller, performing shows nothing and ends the app at once.
TEST(OpenInActivity, PerformingWithoutSuperViewControllerEndsTheApp) {
    MusicDevice d;
    d.installMessenger();
    sim::Process& p = d.launch();
    p.run([&] {
        // No super view controller is ever set on this activity.
        Ref<> activity = newActivity();
        send<void>(activity, OBJC_SEL("prepareWithActivityItems:"),
                   ns::array({ns::fileURL(std::string(kMusicFolder) + "Song.mp3")}).get());
        send<void>(activity, OBJC_SEL("performActivity"));
    });
    d.settle();
    // The app is gone and the messenger never started.
    EXPECT_EQ(d.app(), nullptr);
    EXPECT_EQ(d.device().findRunning(kMessenger), nullptr);
}

} // namespace
} // namespace brimolt::musicapp::testing
