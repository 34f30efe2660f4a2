// Messages reaching the user through SpringBoard: bulletins to the observers and the icon
// badge while the copy is not in front, none while it is; bulletins delivered to observers in
// an order a test chooses.
#include "apps_device.h"
#include "foreground.h"
#include "springboard_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace apps_test {
namespace {

using springboard::Bulletin;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Flattens bulletins into "title: message" strings so a single ElementsAre matcher checks their
// order and text together. An empty input gives an empty vector.
std::vector<std::string> titles(const std::vector<Bulletin>& bulletins) {
    std::vector<std::string> out;
    for (const Bulletin& b : bulletins)
        out.push_back(b.title + ": " + b.message);
    return out;
}

// The parameter is a device profile key. The instantiation below names the cases iOS6 or iOS7.
class BulletinsPerProfile : public ::testing::TestWithParam<const char*> {};

TEST_P(BulletinsPerProfile, MessageForACopyThatIsNotRunningRaisesABulletinAndBumpsTheBadge) {
    AppsDevice d(GetParam());
    // ios7 decides how many bulletins the lock-screen list controller must hold: both messages on
    // iOS 7 or later, none before.
    bool ios7 = d.device().profile().isIOS7OrLater();
    d.install(kCopy0, kNew);
    // The second copy is installed only so the test can check that the badge bump lands on the
    // addressed copy and leaves this one at "".
    d.install("net.whatsapp.WhatsApp3", kNew);
    // An installed icon with no badge reads as "". The Icons test below gets std::nullopt instead
    // for a bundle that is not installed.
    EXPECT_EQ(springboard::iconBadge(d.device(), kCopy0), "");

    std::string first = messenger::deliverMessage(d.device(), kCopy0, "Dana", "Are you there?");
    // An empty text with the trailing true delivers a voice message, whose bulletin reads "Voice
    // message" as the matcher below expects.
    std::string second = messenger::deliverMessage(d.device(), kCopy0, "Dana", "", true);

    std::vector<Bulletin> banner = springboard::shownBulletins(d.device(), springboard::kBannerController);
    EXPECT_THAT(titles(banner), ElementsAre("Dana: Are you there?", "Dana: Voice message"));
    // The ASSERT stops the test before the indexing below if there are not exactly two bulletins.
    ASSERT_EQ(banner.size(), 2u);
    EXPECT_EQ(banner[0].section, kCopy0);
    EXPECT_GE(banner[0].publisherBulletinID.size(), 21u);
    // Each bulletin id ends with the message id that deliverMessage returned, which ties each
    // bulletin to its own message.
    EXPECT_TRUE(banner[0].publisherBulletinID.ends_with(first));
    EXPECT_TRUE(banner[1].publisherBulletinID.ends_with(second));
    // The final 21 characters of the two ids must differ, even though both messages come from the
    // same sender to the same copy.
    EXPECT_NE(banner[0].publisherBulletinID.substr(banner[0].publisherBulletinID.size() - 21),
              banner[1].publisherBulletinID.substr(banner[1].publisherBulletinID.size() - 21));
    EXPECT_EQ(springboard::shownBulletins(d.device(), springboard::kLockScreenListController).size(),
              ios7 ? 2u : 0u);
    // The observer view controller holds nothing for these deliveries on either profile.
    EXPECT_THAT(springboard::shownBulletins(d.device(), springboard::kObserverViewController), IsEmpty());
    // Two messages arriving while the copy is not in front take the badge from "" to "2".
    EXPECT_EQ(springboard::iconBadge(d.device(), kCopy0), "2");
    EXPECT_EQ(springboard::iconBadge(d.device(), "net.whatsapp.WhatsApp3"), "");
}

INSTANTIATE_TEST_SUITE_P(Profiles, BulletinsPerProfile, ::testing::Values("iphone4s-ios6", "iphone5-ios7"),
                         [](const auto& info) {
                             // Names each case from the profile suffix: "iphone4s-ios6" becomes
                             // iOS6, and anything else becomes iOS7.
                             return std::string(info.param).ends_with("ios6") ? "iOS6" : "iOS7";
                         });

TEST(Bulletins, ACopyInFrontShowsTheMessageAndABackgroundedOneRaisesABulletin) {
    AppsDevice d;
    d.install(kCopy0, kNew);
    // launch brings the copy to the front, so the first delivery shows inside the app instead of
    // raising a bulletin or a badge.
    d.launch(kCopy0);

    messenger::deliverMessage(d.device(), kCopy0, "Dana", "In front");
    EXPECT_THAT(springboard::shownBulletins(d.device(), springboard::kBannerController), IsEmpty());
    EXPECT_EQ(springboard::iconBadge(d.device(), kCopy0), "");
    EXPECT_TRUE(d.driver(kCopy0).exists(uikit::automation::ViewQuery::withText("In front")));

    // Once in the background, the same copy raises a bulletin again and its badge goes from "" to
    // "1".
    ASSERT_TRUE(messenger::moveToBackground(d.device(), kCopy0));
    std::string id = messenger::deliverMessage(d.device(), kCopy0, "Dana", "Behind");
    std::vector<Bulletin> banner = springboard::shownBulletins(d.device(), springboard::kBannerController);
    ASSERT_EQ(banner.size(), 1u);
    EXPECT_EQ(banner[0].message, "Behind");
    EXPECT_TRUE(banner[0].publisherBulletinID.ends_with(id));
    EXPECT_EQ(springboard::iconBadge(d.device(), kCopy0), "1");
}

TEST(Bulletins, DeliveryFollowsTheObserverOrderGivenAndSkipsObserversSpringBoardLacks) {
    for (const char* profile : {"iphone5-ios7", "iphone4s-ios6"}) {
        AppsDevice d(profile);
        // The bulletin is built directly (section, publisher id, title, message) rather than
        // coming from a delivered message.
        Bulletin b{"com.example.mail", "com.example.mail-000000000000000000042", "Mail", "New mail"};
        // The observer list sets the delivery order, and the syslog lines are checked in that same
        // order below.
        ASSERT_TRUE(springboard::deliverBulletin(d.device(), b,
                                                 {springboard::kLockScreenListController,
                                                  springboard::kObserverViewController,
                                                  springboard::kBannerController}));
        std::vector<std::string> shown = d.device().syslogMatching("shows bulletin \"Mail\"");
        // On iOS 7 all three observers log, in the order given. On iOS 6 only two log and the
        // first is the observer view controller, so the lock-screen list controller is skipped
        // there.
        if (d.device().profile().isIOS7OrLater()) {
            ASSERT_EQ(shown.size(), 3u) << profile;
            EXPECT_NE(shown[0].find("SBLockScreenNotificationListController"), std::string::npos);
            EXPECT_NE(shown[1].find("SBBulletinObserverViewController"), std::string::npos);
            EXPECT_NE(shown[2].find("SBBulletinBannerController"), std::string::npos);
        } else {
            ASSERT_EQ(shown.size(), 2u) << profile;
            EXPECT_NE(shown[0].find("SBBulletinObserverViewController"), std::string::npos);
        }
        // On both profiles the banner controller ends up holding exactly the bulletin that was
        // passed in.
        EXPECT_EQ(springboard::shownBulletins(d.device(), springboard::kBannerController),
                  std::vector<Bulletin>{b});
    }
}

TEST(Icons, OnlyInstalledAppsHaveIconsAndAnEmptyBadgeClears) {
    AppsDevice d;
    d.install(kCopy0, kNew);
    // An uninstalled bundle has no icon: its badge reads std::nullopt and bumping it fails.
    EXPECT_EQ(springboard::iconBadge(d.device(), "net.whatsapp.WhatsApp5"), std::nullopt);
    EXPECT_FALSE(springboard::bumpIconBadge(d.device(), "net.whatsapp.WhatsApp5"));

    ASSERT_TRUE(springboard::setIconBadge(d.device(), kCopy0, "7"));
    // Bumping treats the badge as a number, so "7" becomes "8".
    ASSERT_TRUE(springboard::bumpIconBadge(d.device(), kCopy0));
    EXPECT_EQ(springboard::iconBadge(d.device(), kCopy0), "8");
    // Setting "" clears the badge. It reads back as "" rather than nullopt because the icon still
    // exists.
    ASSERT_TRUE(springboard::setIconBadge(d.device(), kCopy0, ""));
    EXPECT_EQ(springboard::iconBadge(d.device(), kCopy0), "");
}

} // namespace
} // namespace apps_test
