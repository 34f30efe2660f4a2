// The photo browser as its data source and delegate see it: what it asks and when, what it
// shows for missing and failed photos, what reloading forgets, the share button's supplied
// action, and the bars that hide on the device clock.
#include "component_host.h"
#include "components/photo_browser.h"
#include "foundation/ns.h"
#include "image/image_data.h"
#include "runtime/class_builder.h"
#include "uikit/ui_image.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace brimolt::components::testing {
namespace {

using objc::BOOL;
using objc::CGFloat;
using objc::CGPoint;
using objc::CGRect;
using objc::CGSize;
using objc::id;
using objc::NSUInteger;
using objc::Ref;
using objc::SEL;
using objc::send;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What the data source holds and what it was asked.
struct Library {
    // The number numberOfPhotosInPhotoBrowser: answers; any index at or past it gets nil for both
    // photo and thumbnail.
    NSUInteger count = 0;
    std::set<NSUInteger> noPhoto;   // answers nil for these photos
    std::set<NSUInteger> noThumb;   // answers nil for these thumbnails
    std::set<NSUInteger> imageless; // photos made from no image: they fail to load
    // Every image made for a photo has this size; the zoom test changes it for each case.
    CGSize imageSize{640, 1136};

    // Each source method appends to these in call order, so tests can check which indexes were
    // asked for and when.
    int countAsked = 0;
    std::vector<NSUInteger> photosAsked, thumbsAsked, displayed;
    // The browser each share action was sent to.
    std::vector<id> shares;
};

Ref<> makeImage(CGSize size) {
    // A blank RGBA image; the width and height are cut to whole pixels.
    brimolt::image::RgbaPixels pixels(static_cast<std::uint32_t>(size.width),
                                      static_cast<std::uint32_t>(size.height));
    return uikit::makeImage(brimolt::image::ImageData::fromPixels(std::move(pixels)));
}

class PhotoBrowserTest : public ComponentHost {
  protected:
    // TestPhotoSource is built only once per runtime, so its methods keep the Library captured on
    // the first call. Tests therefore change fields of this one object and never replace it.
    std::shared_ptr<Library> library = std::make_shared<Library>();
    Ref<> source, navigation, browser;

    void TearDown() override {
        // The test's own references are let go as the process, before the base TearDown drops the
        // window and resets the device.
        drop({&source, &navigation, &browser});
        ComponentHost::TearDown();
    }

    // Defines the components and a data source over `library`, and makes a browser with the
    // settings the wallpaper screen gives it (grid first unless told otherwise).
    void makeBrowser(bool startOnGrid = true, NSUInteger index = 0) {
        window();
        run([&] {
            auto lib = library;
            // The share action is handed in as a method body, and each run of it records the
            // browser it was sent to.
            definePhotoBrowser(
                objc::imp_make([lib](id browser, SEL, id) { lib->shares.push_back(browser); }));
            objc::Runtime& rt = objc::Runtime::require();
            // item answers nil for an index at or past count, or one listed in the matching set.
            // An imageless index still gets a BRTPhoto, made with a nil image, so the browser sees
            // a photo that fails to load.
            auto item = [lib](NSUInteger i, bool thumb) -> Ref<> {
                if (i >= lib->count || (thumb ? lib->noThumb : lib->noPhoto).count(i))
                    return nullptr;
                Ref<> image = lib->imageless.count(i) ? nullptr : makeImage(lib->imageSize);
                return send<Ref<>>(objc::objc_getClass("BRTPhoto"), OBJC_SEL("photoWithImage:"), image);
            };
            // On a later call in the same runtime the existing class is reused, together with the
            // Library it captured first.
            if (!rt.getClass("TestPhotoSource"))
                objc::ClassBuilder(rt, "TestPhotoSource", "NSObject")
                    .method("numberOfPhotosInPhotoBrowser:",
                            [lib](id, SEL, id) -> NSUInteger {
                                ++lib->countAsked;
                                return lib->count;
                            })
                    .method("photoBrowser:photoAtIndex:",
                            [lib, item](id, SEL, id, NSUInteger i) {
                                lib->photosAsked.push_back(i);
                                return item(i, false);
                            })
                    .method("photoBrowser:thumbPhotoAtIndex:",
                            [lib, item](id, SEL, id, NSUInteger i) {
                                lib->thumbsAsked.push_back(i);
                                return item(i, true);
                            })
                    .method("photoBrowser:didDisplayPhotoAtIndex:",
                            [lib](id, SEL, id, NSUInteger i) { lib->displayed.push_back(i); })
                    .build();
            source = send<Ref<>>(send<Ref<>>(objc::objc_getClass("TestPhotoSource"), OBJC_SEL("alloc")),
                                 OBJC_SEL("init"));
            // The browser is given the raw pointer; TheDelegateIsNotKeptAlive checks that it does
            // not keep the source alive.
            browser = send<Ref<>>(send<Ref<>>(objc::objc_getClass("BRTPhotoBrowser"), OBJC_SEL("alloc")),
                                  OBJC_SEL("initWithDelegate:"), source.get());
            send<void>(browser, OBJC_SEL("setDisplayActionButton:"), true);
            send<void>(browser, OBJC_SEL("setDisplayNavArrows:"), true);
            send<void>(browser, OBJC_SEL("setZoomPhotosToFill:"), true);
            send<void>(browser, OBJC_SEL("setEnableGrid:"), true);
            // These two settings decide whether opening asks for thumbnails or for the photo at
            // index.
            send<void>(browser, OBJC_SEL("setStartOnGrid:"), startOnGrid);
            send<void>(browser, OBJC_SEL("setCurrentPhotoIndex:"), index);
        });
    }

    // Pushes the browser onto a navigation controller that is the window's root.
    void push() {
        id w = window();
        run([&] {
            Ref<> root = send<Ref<>>(send<Ref<>>(objc::objc_getClass("UIViewController"), OBJC_SEL("alloc")),
                                     OBJC_SEL("init"));
            navigation =
                send<Ref<>>(send<Ref<>>(objc::objc_getClass("UINavigationController"), OBJC_SEL("alloc")),
                            OBJC_SEL("initWithRootViewController:"), root);
            send<void>(w, OBJC_SEL("setRootViewController:"), navigation);
        });
        device().runUntilIdle();
        // The push is not animated, and the idle run after each step lets queued work finish, so
        // the source's records are settled before the test reads them.
        run([&] { send<void>(navigation, OBJC_SEL("pushViewController:animated:"), browser, false); });
        device().runUntilIdle();
    }

    // Sends the selector to the browser as the process and carries the result out. R defaults to
    // an object reference, so ask("pageView") answers the view.
    template <class R = Ref<>, class... A> R ask(const char* selector, A... args) {
        R result{};
        run([&] { result = send<R>(browser, selector, args...); });
        return result;
    }
    void tell(const char* selector) {
        run([&] { send<void>(browser, selector); });
    }

    std::vector<Ref<>> visibleCells() {
        std::vector<Ref<>> cells;
        run([&] {
            cells =
                ns::items(send<Ref<>>(send<Ref<>>(browser, OBJC_SEL("gridView")), OBJC_SEL("visibleCells")));
        });
        return cells;
    }

    void tapCell(NSUInteger index) {
        // Looks for the visible cell with the wanted index and taps its centre, converted to
        // window coordinates. A cell out of view cannot be tapped, so the test fails instead.
        for (const Ref<>& cell : visibleCells()) {
            NSUInteger i = 0;
            CGRect bounds{};
            run([&] {
                i = send<NSUInteger>(cell, OBJC_SEL("index"));
                bounds = send<CGRect>(cell, OBJC_SEL("bounds"));
            });
            if (i == index)
                return tap(pointInWindow(cell, {bounds.size.width / 2, bounds.size.height / 2}));
        }
        FAIL() << "no cell " << index << " in view";
    }

    // A tap in the middle of the pager.
    void tapPage() {
        Ref<> page = ask("pageView");
        CGRect bounds{};
        run([&] { bounds = send<CGRect>(page, OBJC_SEL("bounds")); });
        tap(pointInWindow(page, {bounds.size.width / 2, bounds.size.height / 2}));
    }

    // Follows pageView, imageView and image within one run, so every send happens as the process.
    Ref<> pageImage() {
        Ref<> image;
        run([&] {
            image =
                send<Ref<>>(send<Ref<>>(send<Ref<>>(browser, OBJC_SEL("pageView")), OBJC_SEL("imageView")),
                            OBJC_SEL("image"));
        });
        return image;
    }

    // The toolbar's items that send `action`.
    std::vector<Ref<>> toolbarItems(const char* action) {
        std::vector<Ref<>> found;
        run([&] {
            Ref<> toolbar = send<Ref<>>(browser, OBJC_SEL("toolbar"));
            // Items are matched on their action selector, so an item that sends some other action,
            // or none, is passed over.
            for (const Ref<>& item : ns::items(send<Ref<>>(toolbar, OBJC_SEL("items"))))
                if (send<SEL>(item, OBJC_SEL("action")) == objc::sel_registerName(action))
                    found.push_back(item);
        });
        return found;
    }

    // Both bars must have the same alpha, so a hide or show that moves only one of them fails the
    // test; a shown bar has an alpha above zero.
    bool barsShown() {
        CGFloat toolbarAlpha = 0, navigationBarAlpha = 0;
        run([&] {
            toolbarAlpha = send<CGFloat>(send<Ref<>>(browser, OBJC_SEL("toolbar")), OBJC_SEL("alpha"));
            navigationBarAlpha =
                send<CGFloat>(send<Ref<>>(navigation, OBJC_SEL("navigationBar")), OBJC_SEL("alpha"));
        });
        EXPECT_EQ(toolbarAlpha, navigationBarAlpha);
        return toolbarAlpha > 0;
    }
};

TEST_F(PhotoBrowserTest, OpensOnTheGridAndAsksThumbnailsOnlyForTheCellsInView) {
    library->count = 60;
    library->noThumb = {2};
    makeBrowser(true);
    push();

    // The count may be asked for more than once while the grid lays out, so the test only needs at
    // least one ask.
    EXPECT_GE(library->countAsked, 1);
    EXPECT_THAT(library->photosAsked, IsEmpty());
    EXPECT_THAT(library->displayed, IsEmpty());
    EXPECT_TRUE(ask<BOOL>("isShowingGrid"));

    std::vector<Ref<>> cells = visibleCells();
    ASSERT_FALSE(cells.empty());
    ASSERT_LT(cells.size(), 60u) << "a page of the grid shows fewer cells than there are photos";
    // Thumbnails must have been asked for cells 0 to n-1 exactly, in that order, so an ask for a
    // cell out of view, or a repeated ask, breaks the equality.
    std::vector<NSUInteger> expected;
    for (NSUInteger i = 0; i < cells.size(); ++i)
        expected.push_back(i);
    EXPECT_EQ(library->thumbsAsked, expected);

    // Cell 2 has no thumbnail, so its image and its photo are both nil and it shows no failure;
    // cell 1 has both.
    run([&] {
        for (NSUInteger i : {NSUInteger{1}, NSUInteger{2}}) {
            id cell = cells[i];
            Ref<> image = send<Ref<>>(send<Ref<>>(cell, OBJC_SEL("imageView")), OBJC_SEL("image"));
            EXPECT_EQ(static_cast<bool>(image), i != 2) << "cell " << i;
            EXPECT_FALSE(send<BOOL>(cell, OBJC_SEL("displaysFailure")))
                << "a missing thumbnail is no failure";
            EXPECT_EQ(send<Ref<>>(cell, OBJC_SEL("photo")).get() == nullptr, i == 2);
        }
    });

    // Scrolling to the end brings the last cells into view, and only then are they asked for.
    std::size_t askedBefore = library->thumbsAsked.size();
    // An offset of the content height minus the visible height shows the grid's last row, which
    // has to bring index 59, the last of 60, into the asks.
    run([&] {
        Ref<> grid = send<Ref<>>(browser, OBJC_SEL("gridView"));
        CGSize content = send<CGSize>(grid, OBJC_SEL("contentSize"));
        CGRect bounds = send<CGRect>(grid, OBJC_SEL("bounds"));
        send<void>(grid, OBJC_SEL("setContentOffset:"), CGPoint{0, content.height - bounds.size.height});
    });
    ASSERT_GT(library->thumbsAsked.size(), askedBefore);
    EXPECT_EQ(library->thumbsAsked.back(), 59u);
    // Scrolling the grid asks only for thumbnails, never for full photos.
    EXPECT_THAT(library->photosAsked, IsEmpty());
}

TEST_F(PhotoBrowserTest, ATappedCellOpensItsPhotoAndEveryShownPhotoIsReported) {
    library->count = 10;
    makeBrowser(true);
    push();

    tapCell(5);
    EXPECT_FALSE(ask<BOOL>("isShowingGrid"));
    EXPECT_EQ(ask<NSUInteger>("currentIndex"), 5u);
    // Only the tapped photo is asked for, and opening it reports index 5 as displayed.
    EXPECT_THAT(library->photosAsked, ElementsAre(5u));
    EXPECT_THAT(library->displayed, ElementsAre(5u));
    EXPECT_TRUE(pageImage());

    // Moving on to photo 6 asks for it and reports it, each once.
    tell("gotoNextPage");
    EXPECT_THAT(library->photosAsked, ElementsAre(5u, 6u));
    EXPECT_THAT(library->displayed, ElementsAre(5u, 6u));

    // Back to the grid and onto the same photo: shown again, told again, not asked again.
    run([&] { send<void>(browser, OBJC_SEL("showGrid:"), false); });
    // Going back to the grid reports nothing. Tapping 6 again reports it a second time without
    // asking the source, so the browser keeps the photo it was given.
    EXPECT_THAT(library->displayed, ElementsAre(5u, 6u));
    tapCell(6);
    EXPECT_THAT(library->displayed, ElementsAre(5u, 6u, 6u));
    EXPECT_THAT(library->photosAsked, ElementsAre(5u, 6u));
}

TEST_F(PhotoBrowserTest, WithoutTheGridItOpensOnTheCurrentPhoto) {
    library->count = 4;
    makeBrowser(false, 2);
    push();
    // With the grid off and index 2, only photo 2 is asked for and no thumbnail at all.
    EXPECT_THAT(library->photosAsked, ElementsAre(2u));
    EXPECT_THAT(library->displayed, ElementsAre(2u));
    EXPECT_THAT(library->thumbsAsked, IsEmpty());
    EXPECT_EQ(ask<NSUInteger>("currentPhotoIndex"), 2u);
}

TEST_F(PhotoBrowserTest, NoPhotoLeavesThePageEmptyAndAPhotoWithoutImageShowsAsFailed) {
    // Index 1 answers nil and index 2 a photo with no image, so the three pages cover a shown
    // image, an empty page and a failure.
    library->count = 3;
    library->noPhoto = {1};
    library->imageless = {2};
    makeBrowser(false, 0);
    push();

    struct Expectation {
        NSUInteger index;
        bool hasPhoto, hasImage, failed;
    };
    for (Expectation e : {Expectation{0, true, true, false}, Expectation{1, false, false, false},
                          Expectation{2, true, false, true}}) {
        SCOPED_TRACE(e.index);
        // Each index set as the process moves the pager there and is reported, which gives 0, 1, 2
        // in displayed.
        run([&] { send<void>(browser, OBJC_SEL("setCurrentPhotoIndex:"), e.index); });
        Ref<> page = ask("pageView");
        run([&] {
            EXPECT_EQ(static_cast<bool>(send<Ref<>>(page, OBJC_SEL("photo"))), e.hasPhoto);
            EXPECT_EQ(
                static_cast<bool>(send<Ref<>>(send<Ref<>>(page, OBJC_SEL("imageView")), OBJC_SEL("image"))),
                e.hasImage);
            EXPECT_EQ(send<BOOL>(page, OBJC_SEL("displaysFailure")), e.failed);
            Ref<> label = send<Ref<>>(page, OBJC_SEL("failureLabel"));
            EXPECT_EQ(send<BOOL>(label, OBJC_SEL("isHidden")), !e.failed);
            // The label holds its text whether or not it is hidden; only its hidden flag follows
            // the failure.
            EXPECT_EQ(ns::toStd(send<Ref<>>(label, OBJC_SEL("text"))), "Failed to load");
        });
    }
    EXPECT_THAT(library->displayed, ElementsAre(0u, 1u, 2u));
    // Neither the nil photo nor the failed image may bring the host process down.
    EXPECT_TRUE(process().isRunning());
}

TEST_F(PhotoBrowserTest, PhotosCloseToTheScreensShapeOpenZoomedToFill) {
    library->count = 1;
    struct Case {
        CGSize image;
        bool zoomToFill, filled;
    };
    for (Case c :
         {Case{{640, 1136}, true, true}, Case{{1000, 1000}, true, false}, Case{{640, 1136}, false, false}}) {
        library->imageSize = c.image;
        makeBrowser(false, 0);
        run([&] { send<void>(browser, OBJC_SEL("setZoomPhotosToFill:"), c.zoomToFill); });
        push();
        Ref<> page = ask("pageView");
        CGFloat scale = 0;
        CGRect bounds{};
        run([&] {
            EXPECT_EQ(send<BOOL>(page, OBJC_SEL("isFilled")), c.filled);
            scale = send<CGFloat>(page, OBJC_SEL("zoomScale"));
            bounds = send<CGRect>(page, OBJC_SEL("bounds"));
        });
        // fit never enlarges, as it is capped at 1, while fill takes the larger ratio so the page
        // is covered. On a 320×568 page, 640×1136 gives 0.5 for both, and 1000×1000 gives a fit of
        // 0.32 and a fill of 0.568.
        CGFloat fit = std::min({bounds.size.width / c.image.width, bounds.size.height / c.image.height, 1.0});
        CGFloat fill = std::max(bounds.size.width / c.image.width, bounds.size.height / c.image.height);
        EXPECT_NEAR(scale, c.filled ? fill : fit, 1e-6); // CGFloat is a float on the default device
    }
}

TEST_F(PhotoBrowserTest, ReloadingAsksTheCountAgainAndForgetsTheItems) {
    library->count = 5;
    makeBrowser(false, 4);
    push();
    EXPECT_THAT(library->photosAsked, ElementsAre(4u));
    // Kept to show that reloadData asks for the count exactly once more.
    int countAsked = library->countAsked;

    tell("reloadData");
    EXPECT_EQ(library->countAsked, countAsked + 1);
    // Reloading forgets the loaded photo, so photo 4 is asked for and reported again.
    EXPECT_THAT(library->photosAsked, ElementsAre(4u, 4u));
    EXPECT_THAT(library->displayed, ElementsAre(4u, 4u));

    // With the count down to 2, the current index 4 is out of range: the browser moves to the last
    // photo, 1, and asks only for that one.
    library->count = 2;
    tell("reloadData");
    EXPECT_EQ(ask<NSUInteger>("numberOfPhotos"), 2u);
    EXPECT_EQ(ask<NSUInteger>("currentIndex"), 1u);
    EXPECT_THAT(library->photosAsked, ElementsAre(4u, 4u, 1u));
    EXPECT_FALSE(ask("photoAtIndex:", NSUInteger{2}));
    EXPECT_THAT(library->photosAsked, ElementsAre(4u, 4u, 1u)) << "no index beyond the count is asked for";
}

TEST_F(PhotoBrowserTest, TheDelegateIsNotKeptAlive) {
    library->count = 3;
    makeBrowser(false, 0);
    run([&] {
        // If clearing the test's own Ref empties the weak reference, the browser held no strong
        // reference to the source. After that, reloadData finds no delegate and counts 0 photos.
        objc::Weak<> weakSource(source.get());
        source = nullptr;
        EXPECT_FALSE(weakSource.lock());
        EXPECT_FALSE(send<Ref<>>(browser, OBJC_SEL("delegate")));
        send<void>(browser, OBJC_SEL("reloadData"));
        EXPECT_EQ(send<NSUInteger>(browser, OBJC_SEL("numberOfPhotos")), 0u);
    });
}

TEST_F(PhotoBrowserTest, TheShareButtonRunsTheSuppliedAction) {
    library->count = 2;
    makeBrowser(false, 0);
    push();
    // Exactly one toolbar item sends the share action, and its target has to be the browser.
    std::vector<Ref<>> shareItems = toolbarItems("actionButtonPressed:");
    ASSERT_EQ(shareItems.size(), 1u);
    Ref<> button;
    CGRect bounds{};
    run([&] {
        EXPECT_EQ(send<Ref<>>(shareItems[0], OBJC_SEL("target")).get(), browser.get());
        // buttonForItem: gives the view behind the bar item, so the tap lands where a finger
        // would.
        button = send<Ref<>>(send<Ref<>>(browser, OBJC_SEL("toolbar")), OBJC_SEL("buttonForItem:"),
                             shareItems[0].get());
        bounds = send<CGRect>(button, OBJC_SEL("bounds"));
    });
    ASSERT_TRUE(button);
    // The tap runs the action passed to definePhotoBrowser, which records the browser it was sent
    // to.
    tap(pointInWindow(button, {bounds.size.width / 2, bounds.size.height / 2}));
    ASSERT_EQ(library->shares.size(), 1u);
    EXPECT_EQ(library->shares[0], browser.get());

    // Turning the setting off takes the item out of the toolbar at once.
    run([&] { send<void>(browser, OBJC_SEL("setDisplayActionButton:"), false); });
    EXPECT_TRUE(toolbarItems("actionButtonPressed:").empty());

    // The share action keeps its sheet and activity in the browser.
    run([&] {
        Ref<> sheet = send<Ref<>>(objc::objc_getClass("NSObject"), OBJC_SEL("new"));
        Ref<> activity = send<Ref<>>(objc::objc_getClass("NSObject"), OBJC_SEL("new"));
        send<void>(browser, OBJC_SEL("setActivityViewController:"), sheet);
        send<void>(browser, OBJC_SEL("setRequestAct:"), activity);
        // Once the test's Ref to the sheet is cleared, only the browser can keep it alive, and the
        // weak reference shows whether it does.
        objc::Weak<> weakSheet(sheet.get());
        sheet = nullptr;
        EXPECT_TRUE(weakSheet.lock()) << "the browser holds its share sheet";
        EXPECT_EQ(send<Ref<>>(browser, OBJC_SEL("requestAct")).get(), activity.get());
    });
}

TEST_F(PhotoBrowserTest, BarsHideOnTheClockComeBackOnATapAndStayWhenPermanent) {
    library->count = 3;
    makeBrowser(false, 0);
    push();
    EXPECT_TRUE(barsShown());

    // The bars still show at 4.9 seconds and have hidden by 5.1, so the hide delay lies between
    // the two.
    advance(4.9);
    EXPECT_TRUE(barsShown());
    advance(0.2);
    EXPECT_FALSE(barsShown());
    EXPECT_TRUE(ask<BOOL>("areControlsHidden"));

    // A tap on the page shows the bars again and starts a new delay, so 5.1 seconds later they are
    // hidden.
    tapPage();
    EXPECT_TRUE(barsShown());
    advance(5.1);
    EXPECT_FALSE(barsShown()) << "shown by a tap, they hide again";

    // permanent set to YES keeps the bars showing even 30 seconds on.
    run([&] { send<void>(browser, OBJC_SEL("setControlsHidden:animated:permanent:"), false, false, true); });
    advance(30);
    EXPECT_TRUE(barsShown()) << "shown for good";

    run([&] {
        // Shown again without permanent, the bars' hiding is then cancelled, so 30 seconds on they
        // still show.
        send<void>(browser, OBJC_SEL("setControlsHidden:animated:permanent:"), false, false, false);
        send<void>(browser, OBJC_SEL("cancelControlHiding"));
    });
    advance(30);
    EXPECT_TRUE(barsShown()) << "a cancelled hiding does not happen";

    // After the switch to the grid, the bars are still shown 30 seconds later.
    run([&] { send<void>(browser, OBJC_SEL("showGrid:"), false); });
    advance(30);
    EXPECT_TRUE(barsShown()) << "the bars stay over the grid";
}

} // namespace
} // namespace brimolt::components::testing
