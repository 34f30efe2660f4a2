// The wallpaper screen with the library installed: the "New Wallpapers" button only while the
// switch is on, one more button at each appearance with the lists made anew, the browser it
// opens on the grid, the log line for each photo shown, and a host method of the button's
// name left in effect.
#include "wallpaper_device.h"

#include "foundation/ns.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brimolt::wallpaper::testing {
namespace {

using objc::BOOL;
using objc::CGFloat;
using objc::CGRect;
using objc::Ref;
using objc::send;
using uikit::automation::ViewQuery;

// The RippleButtons among the subviews of a screen's view, back to front.
std::vector<Ref<>> rippleButtons(sim::Process& p, objc::id screen) {
    std::vector<Ref<>> buttons;
    runIn(p, [&] {
        Ref<> view = send<Ref<>>(screen, OBJC_SEL("view"));
        for (const Ref<>& sub : ns::items(send<Ref<>>(view, OBJC_SEL("subviews"))))
            if (objc::object_isKindOfClass(sub, objc::objc_getClass("RippleButton")))
                buttons.push_back(sub);
    });
    return buttons;
}

bool onScreen(uikit::automation::Driver& screen, const std::string& controllerClass) {
    auto list = screen.controllersOnScreen();
    return std::find(list.begin(), list.end(), controllerClass) != list.end();
}

TEST(WallpaperScreen, WithTheSwitchOffTheScreenIsTheMessengersOwn) {
    for (bool writeFile : {true, false}) {
        SCOPED_TRACE(writeFile ? "switch off" : "no preference file");
        WallpaperDevice d;
        d.installLibrary();
        if (writeFile)
            d.writeMainPreferences({{"WHATSAPP", true}, {"activeWallpaper", false}});
        d.installMessenger(kCopy0);
        sim::Process& p = d.launch(kCopy0);
        auto screen = d.driver(kCopy0);
        d.openWallpaperScreen(screen);
        EXPECT_TRUE(screen.exists(ViewQuery::withText("Wallpaper Library")));
        EXPECT_FALSE(screen.exists(ViewQuery::withText("New Wallpapers")));
        EXPECT_TRUE(rippleButtons(p, d.topScreen(p)).empty());
        // With the file the copy is served and the screen answers as the browser's data source,
        // with no lists yet; without it the library's methods are absent.
        if (writeFile)
            EXPECT_EQ(d.photoCount(p, d.topScreen(p)), 0u);
        else
            EXPECT_FALSE(d.hooksInstalled(p));
    }
}

TEST(WallpaperScreen, EachAppearanceAddsAButtonAndTheLatestListsServeTheBrowser) {
    WallpaperDevice d;
    d.installLibrary();
    d.writeMainPreferences({{"WHATSAPP", true}, {"activeWallpaper", true}});
    d.writeImage(std::string(kPhoneFolder) + "waves.png");
    d.writeImage(std::string(kPhoneFolder) + "waves-thumbnail.png");
    d.writeImage(std::string(kSuiteFolder) + "first.png");
    d.installMessenger(kCopy0);
    sim::Process& p = d.launch(kCopy0);
    auto screen = d.driver(kCopy0);
    d.openWallpaperScreen(screen);
    Ref<> wallpaperScreen = d.topScreen(p);
    EXPECT_EQ(d.photoCount(p, wallpaperScreen), 2u);

    // Two more appearances, coming back from the other tab; a suite wallpaper arrives before each.
    for (const char* arriving : {"second.png", "third.jpg"}) {
        d.writeImage(std::string(kSuiteFolder) + arriving);
        screen.tap(ViewQuery::withText("Chats").inClass("UITabBarButton"));
        screen.tap(ViewQuery::withText("Settings").inClass("UITabBarButton"));
        ASSERT_EQ(d.topScreen(p).get(), wallpaperScreen.get());
    }
    std::vector<Ref<>> buttons = rippleButtons(p, wallpaperScreen);
    ASSERT_EQ(buttons.size(), 3u);
    runIn(p, [&] {
        for (const Ref<>& button : buttons) {
            EXPECT_EQ(send<CGRect>(button, OBJC_SEL("frame")), objc::CGRectMake(95, 225, 120, 40));
            EXPECT_EQ(ns::toStd(send<Ref<>>(button, OBJC_SEL("currentTitle"))), "New Wallpapers");
            EXPECT_NEAR(send<CGFloat>(button, OBJC_SEL("tapCircleDiameter")), 156, 1e-4);
            EXPECT_TRUE(send<BOOL>(button, OBJC_SEL("rippleFromTapLocation")));
            EXPECT_FALSE(send<BOOL>(button, OBJC_SEL("rippleBeyondBounds")));
        }
        Ref<> subviews = send<Ref<>>(send<Ref<>>(wallpaperScreen, OBJC_SEL("view")), OBJC_SEL("subviews"));
        EXPECT_EQ(ns::at(subviews, ns::count(subviews) - 1).get(), buttons.back().get())
            << "the newest is on top";
    });
    EXPECT_EQ(d.photos(p, wallpaperScreen, 4),
              (std::vector<Item>{"waves.png", "first.png", "second.png", "third.jpg", std::nullopt}));
    EXPECT_EQ(d.thumbs(p, wallpaperScreen, 4), (std::vector<Item>{"waves-thumbnail.png", "first.png",
                                                                  "second.png", "third.jpg", std::nullopt}));

    // The top button opens the browser made at the latest appearance.
    screen.tap("New Wallpapers");
    ASSERT_TRUE(onScreen(screen, "BRTPhotoBrowser"));
    EXPECT_EQ(screen.findAll(ViewQuery::ofClass("BRTPhotoGridCell")).size(), 4u);
}

TEST(WallpaperScreen, TheButtonOpensTheBrowserOnTheGridAndEachPhotoShownIsLogged) {
    WallpaperDevice d;
    d.installLibrary();
    d.writeMainPreferences({{"WHATSAPP", true}, {"activeWallpaper", true}});
    for (const char* name : {"a.png", "b.png", "c.png"})
        d.writeImage(std::string(kSuiteFolder) + name);
    d.installMessenger(kCopy0);
    sim::Process& p = d.launch(kCopy0);
    auto screen = d.driver(kCopy0);
    d.openWallpaperScreen(screen);

    screen.tap("New Wallpapers");
    ASSERT_TRUE(onScreen(screen, "BRTPhotoBrowser"));
    EXPECT_EQ(screen.findAll(ViewQuery::ofClass("BRTPhotoGridCell")).size(), 3u);
    EXPECT_EQ(d.logLines("Did start viewing photo at index"), 0u) << "the grid shows no photo yet";

    EXPECT_TRUE(screen.tap(ViewQuery::ofClass("BRTPhotoGridCell").nth(1)).reachedTarget);
    EXPECT_EQ(d.logLines("Did start viewing photo at index 1"), 1u);
    screen.tap("Next");
    EXPECT_EQ(d.logLines("Did start viewing photo at index 2"), 1u);
    EXPECT_TRUE(p.isRunning()) << p.crashReason();
}

TEST(WallpaperScreen, AHostMethodOfTheButtonsActionStaysInEffect) {
    WallpaperDevice d;
    d.installModule("WallpaperHostButton.dylib", "AAHostButton", {kCopy0});
    d.installLibrary();
    d.writeMainPreferences({{"WHATSAPP", true}, {"activeWallpaper", true}});
    d.writeImage(std::string(kSuiteFolder) + "a.png");
    d.installMessenger(kCopy0);
    sim::Process& p = d.launch(kCopy0);
    EXPECT_TRUE(d.hooksInstalled(p));
    auto screen = d.driver(kCopy0);
    d.openWallpaperScreen(screen);

    screen.tap("New Wallpapers");
    EXPECT_EQ(d.logLines("the host's own buttonWasPressed"), 1u);
    EXPECT_FALSE(onScreen(screen, "BRTPhotoBrowser"));
    EXPECT_EQ(d.photoCount(p, d.topScreen(p)), 1u) << "the other additions are in place";
}

} // namespace
} // namespace brimolt::wallpaper::testing
