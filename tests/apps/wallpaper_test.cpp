// The chat-wallpaper screens: reaching them from Settings, the screen's view height on each
// device, setting a wallpaper through the preview screen and the chat screen showing it.
#include "apps_device.h"

#include "foundation/ns.h"
#include "runtime/runtime.h"

#include <gtest/gtest.h>

namespace apps_test {
namespace {

using namespace objc;
using uikit::automation::ViewQuery;

// True when the named controller is anywhere among those on screen, not only at the top.
bool onScreen(uikit::automation::Driver& screen, const std::string& controller) {
    auto list = screen.controllersOnScreen();
    return std::find(list.begin(), list.end(), controller) != list.end();
}

// The view frame of the controller at the top of the selected tab.
CGRect topViewFrame(sim::Process& p) {
    CGRect frame{};
    p.run([&] {
        Ref<> app = send<Ref<>>(objc_getClass("UIApplication"), "sharedApplication");
        Ref<> tabs = send<Ref<>>(send<Ref<>>(app, "delegate"), "tabBarController");
        Ref<> nav = send<Ref<>>(tabs, "selectedViewController");
        // Reads the frame of the selected tab's top controller's view, inside the copy's runtime.
        // The caller must have pushed the screen of interest first.
        frame = send<CGRect>(send<Ref<>>(send<Ref<>>(nav, "topViewController"), "view"), "frame");
    });
    return frame;
}

// Asks the app delegate for wallpaperImagePath. The file at that path need not exist yet.
std::string wallpaperPath(sim::Process& p) {
    std::string path;
    p.run([&] {
        Ref<> app = send<Ref<>>(objc_getClass("UIApplication"), "sharedApplication");
        path = ns::toStd(send<Ref<>>(send<Ref<>>(app, "delegate"), "wallpaperImagePath"));
    });
    return path;
}

// Settings, then Chat Settings, then Chat Wallpaper: the route to the wallpaper source screen.
void openWallpaperScreen(uikit::automation::Driver& screen) {
    screen.tap("Settings");
    screen.tapRow("Chat Settings");
    screen.tapRow("Chat Wallpaper");
}

// A device profile and the view height expected on it.
struct HeightCase {
    const char* profile;
    CGFloat height;
};
void PrintTo(const HeightCase& c, std::ostream* os) {
    *os << c.profile;
}

class WallpaperScreenHeight : public ::testing::TestWithParam<HeightCase> {};

TEST_P(WallpaperScreenHeight, FillsTheScreenOfTheDevice) {
    AppsDevice d(GetParam().profile);
    d.install(kCopy0, kNew);
    sim::Process& p = d.launch(kCopy0);
    auto screen = d.driver(kCopy0);
    openWallpaperScreen(screen);
    ASSERT_TRUE(onScreen(screen, "WallpaperSourceViewController"));
    // The height is compared exactly: 480 on the iPhone 4S profile, 568 on both iPhone 5 profiles
    // and 1024 on the iPad profile.
    EXPECT_EQ(topViewFrame(p).size.height, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Profiles, WallpaperScreenHeight,
                         ::testing::Values(HeightCase{"iphone4s-ios6", 480}, HeightCase{"iphone5-ios7", 568},
                                           HeightCase{"iphone5s-ios7", 568}, HeightCase{"ipad-ios7", 1024}),
                         [](const auto& info) {
                             // Builds the case name by dropping hyphens, so "iphone5-ios7" becomes
                             // "iphone5ios7", because gtest names may hold only letters, digits
                             // and underscores.
                             std::string name = info.param.profile;
                             std::erase(name, '-');
                             return name;
                         });

TEST(Wallpaper, PreviewSetsTheWallpaperTheChatsShowAndResetRemovesIt) {
    AppsDevice d;
    d.install(kCopy0, kOld);
    sim::Process& p = d.launch(kCopy0);
    std::string path = wallpaperPath(p);
    // The path is known before any wallpaper is set, and no file exists there yet.
    ASSERT_FALSE(path.empty());
    EXPECT_FALSE(d.device().exists(path));

    auto screen = d.driver(kCopy0);
    openWallpaperScreen(screen);
    screen.tapRow("Wallpaper Library");
    ASSERT_TRUE(onScreen(screen, "WAWallpaperPreviewController"));
    // Cancelling the preview closes it without writing the file.
    screen.tap("Cancel");
    EXPECT_FALSE(onScreen(screen, "WAWallpaperPreviewController"));
    EXPECT_FALSE(d.device().exists(path));

    screen.tapRow("Wallpaper Library");
    // Set closes the preview and writes the file to the path.
    screen.tap("Set");
    EXPECT_FALSE(onScreen(screen, "WAWallpaperPreviewController"));
    ASSERT_TRUE(d.device().exists(path));
    // Characters 1 to 3 of the file read "PNG", as they do in the standard PNG signature.
    EXPECT_EQ(d.device().readFile(path).substr(1, 3), "PNG");

    screen.tap("Chats");
    screen.tapRow("Alice");
    EXPECT_TRUE(screen.exists(ViewQuery::withImage("wallpaper.png")));

    // An open chat follows the notification: the wallpaper file gone, it shows none.
    p.run([&] {
        // The file is removed through its host path inside p.run, and the notification is then
        // posted with a nil object.
        std::filesystem::remove(d.device().hostPath(path));
        Ref<> center = send<Ref<>>(objc_getClass("NSNotificationCenter"), "defaultCenter");
        send<void>(center, "postNotificationName:object:", ns::str("WallpaperDidChangeNotification"),
                   nullptr);
    });
    // runUntilIdle lets the open chat handle the notification before the screen is checked.
    d.device().runUntilIdle();
    EXPECT_FALSE(screen.exists(ViewQuery::withImage("wallpaper.png")));
    EXPECT_TRUE(p.isRunning());
}

} // namespace
} // namespace apps_test
