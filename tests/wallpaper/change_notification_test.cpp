// A change of the main preference domain ends every messenger process (the copies alike) and
// nothing else; another domain's change does not reach the library; and a messenger without
// the wallpaper screen runs unchanged but still ends on a change.
#include "wallpaper_device.h"

#include <gtest/gtest.h>

namespace brimolt::wallpaper::testing {
namespace {

constexpr const char* kCopy1 = "net.whatsapp.WhatsApp1";
constexpr const char* kReader = "com.dorvanel.tests.Reader"; // an app that loads the library too

TEST(ChangeNotification, AChangeOfTheMainDomainEndsEveryMessengerAndNothingElse) {
    WallpaperDevice d; // no main preference file: no copy is served, the observer is registered all the same
    d.installLibrary({kReader});
    d.installMessenger(kCopy0);
    d.installMessenger(kCopy1);
    d.installPlainApp(kReader, "Reader");
    sim::Process& copy0 = d.launch(kCopy0);
    sim::Process& copy1 = d.launch(kCopy1);
    sim::Process& reader = d.launch(kReader);
    EXPECT_FALSE(d.hooksInstalled(copy0));
    EXPECT_EQ(d.device().darwin().observerCount(copy0, kMainDomainChanged), 1u);

    d.device().darwin().post(kMainDomainChanged);
    d.device().runUntilIdle();

    EXPECT_EQ(copy0.state(), sim::ProcessState::Ended);
    EXPECT_EQ(copy1.state(), sim::ProcessState::Ended);
    EXPECT_TRUE(reader.isRunning()) << reader.crashReason();
    ASSERT_NE(d.device().springboard(), nullptr);
    EXPECT_TRUE(d.device().springboard()->isRunning());
}

TEST(ChangeNotification, AnotherDomainsChangeDoesNotReachTheLibrary) {
    WallpaperDevice d;
    d.installLibrary();
    d.writeMainPreferences({{"WHATSAPP", true}, {"activeWallpaper", true}});
    d.installMessenger(kCopy0);
    sim::Process& p = d.launch(kCopy0);

    for (const char* other : {"com.dorvanel.hushmark.preferences-changed",
                              "com.dorvanel.brimoltcolor.preferences-changed", "com.dorvanel.BrimoltPrefs"}) {
        d.device().darwin().post(other);
        d.device().runUntilIdle();
        EXPECT_TRUE(p.isRunning()) << other;
    }
    d.device().darwin().post(kMainDomainChanged);
    d.device().runUntilIdle();
    EXPECT_EQ(p.state(), sim::ProcessState::Ended);
}

TEST(ChangeNotification, AMessengerWithoutTheWallpaperScreenRunsUnchangedAndStillEndsOnAChange) {
    WallpaperDevice d;
    d.installLibrary();
    d.writeMainPreferences({{"WHATSAPP", true}, {"activeWallpaper", true}});
    d.installMessenger(kCopy0, {"WallpaperSourceViewController"});
    sim::Process& p = d.launch(kCopy0);
    ASSERT_TRUE(p.isRunning());
    bool hasScreen = true;
    runIn(p, [&] { hasScreen = objc::objc_getClass("WallpaperSourceViewController") != nullptr; });
    EXPECT_FALSE(hasScreen);

    auto screen = d.driver(kCopy0);
    screen.tap("Settings");
    screen.tapRow("Chat Settings");
    EXPECT_TRUE(p.isRunning()) << p.crashReason();

    d.device().darwin().post(kMainDomainChanged);
    d.device().runUntilIdle();
    EXPECT_EQ(p.state(), sim::ProcessState::Ended);
}

} // namespace
} // namespace brimolt::wallpaper::testing
