// The panes' rows in the Settings application: every switch the libraries read, the font-size
// choice, the launch password, the version rows and the link rows.
#include "pane_device.h"

#include "common/salted_secret.h"
#include "install.h"
#include "preferences/row_automation.h"
#include "springboard_client.h"

#include <gtest/gtest.h>

namespace prefpane_test {
namespace {

using preferences::automation::rowSwitchIsOn;
using preferences::automation::setRowSwitch;
using uikit::automation::ViewQuery;

enum class Pane { First, Second };

struct SwitchRow {
    Pane pane;
    const char* label;
    const char* domain;
    const char* key;
};

// One row for every switch a library reads.
const SwitchRow kSwitchRows[] = {
    {Pane::First, "Colours", kColorDomain, "enableColors"},
    {Pane::First, "Chat background", kColorDomain, "enableCHBGColors"},
    {Pane::First, "Ask for a password", kColorDomain, "Pass-Key"},
    {Pane::Second, "WhatsApp", kMainDomain, "WHATSAPP"},
    {Pane::Second, "WhatsApp 1", kMainDomain, "WHATSAPP1"},
    {Pane::Second, "WhatsApp 2", kMainDomain, "WHATSAPP2"},
    {Pane::Second, "WhatsApp 3", kMainDomain, "WHATSAPP3"},
    {Pane::Second, "WhatsApp 4", kMainDomain, "WHATSAPP4"},
    {Pane::Second, "WhatsApp 5", kMainDomain, "WHATSAPP5"},
    {Pane::Second, "New Wallpapers", kMainDomain, "activeWallpaper"},
    {Pane::Second, "Hold back receipts", kHushmarkDomain, "readMark"},
    {Pane::Second, "Settings shortcuts", kSettingsPanelDomain, "enSettings"},
};

// Both branches launch Settings, so each call starts from the list of rows. The second pane is
// reached only through the first pane's link.
uikit::automation::Driver open(PaneDevice& d, Pane pane) {
    return pane == Pane::First ? d.openFirstPane() : d.openSecondPane();
}

// Each row gets a new device, so no earlier row's file or delivery count carries over. Because no
// file exists yet, every switch must start off. Turning it on and then off must give exactly one
// post per change: 1 after on, 2 after off.
TEST(PaneSwitchRows, EachRowStoresItsKeyInItsDomainAndPostsThatDomainsChange) {
    for (const SwitchRow& row : kSwitchRows) {
        SCOPED_TRACE(row.label);
        PaneDevice d;
        const std::string changed = changedNotification(row.domain);
        // Watching before the pane opens means the count starts at zero and only changes made by
        // the row are counted.
        d.watch(changed);
        auto driver = open(d, row.pane);
        EXPECT_FALSE(rowSwitchIsOn(driver, row.label));

        setRowSwitch(driver, row.label, true);
        EXPECT_EQ(d.preference(row.domain, row.key), plist::Value(true));
        EXPECT_EQ(d.deliveries(changed), 1);

        setRowSwitch(driver, row.label, false);
        EXPECT_EQ(d.preference(row.domain, row.key), plist::Value(false));
        EXPECT_EQ(d.deliveries(changed), 2);
        // Only the row's own key lands in the file.
        EXPECT_EQ(d.preferences(row.domain)->dictionary()->size(), 1u);
    }
}

// The file is prewritten with three keys. Turning Colours on must add the fourth and leave the
// other three untouched: 3 + 1 = 4 keys.
TEST(PaneSwitchRows, ShowTheStoredValueAndKeepTheFilesOtherKeys) {
    PaneDevice d;
    // The file is written before the pane opens, so the pane reads these values when it first
    // shows its switches.
    d.device().writeFile(preferencePath(kColorDomain),
                         "<plist version=\"1.0\"><dict><key>enableCHBGColors</key><true/>"
                         "<key>fontPrefs</key><integer>7</integer><key>BGColor</key><string>#102030</string>"
                         "</dict></plist>");
    auto driver = d.openFirstPane();
    EXPECT_TRUE(rowSwitchIsOn(driver, "Chat background"));
    EXPECT_FALSE(rowSwitchIsOn(driver, "Colours"));

    setRowSwitch(driver, "Colours", true);
    auto file = d.preferences(kColorDomain);
    ASSERT_TRUE(file && file->dictionary());
    const plist::Dictionary& dict = *file->dictionary();
    EXPECT_EQ(dict.size(), 4u);
    EXPECT_EQ(*dict.find("enableColors"), plist::Value(true));
    EXPECT_EQ(*dict.find("enableCHBGColors"), plist::Value(true));
    EXPECT_EQ(*dict.find("fontPrefs"), plist::Value(7));
    EXPECT_EQ(*dict.find("BGColor"), plist::Value("#102030"));
}

// The stored value is the row's position in the size list, not its point size. Choosing 19 pt
// stores 5 and choosing 11 pt stores 0.
TEST(PaneChoices, FontSizeStoresTheIndexOfTheChosenSize) {
    PaneDevice d;
    const std::string changed = changedNotification(kColorDomain);
    d.watch(changed);
    auto driver = d.openFirstPane();
    driver.tapRow("Font size");
    // Tapping the choice row pushes the list controller on top of the pane.
    EXPECT_EQ(driver.controllersOnScreen().back(), "PSListItemsController");
    driver.tapRow("19 pt");
    EXPECT_EQ(d.preference(kColorDomain, "fontPrefs"), plist::Value(5));
    // Only the first choice is counted here, so the expected count is 1.
    EXPECT_EQ(d.deliveries(changed), 1);
    driver.tapRow("11 pt");
    EXPECT_EQ(d.preference(kColorDomain, "fontPrefs"), plist::Value(0));

    // Back on the pane, the row shows the size chosen.
    driver.goBack();
    // After going back, the row's detail text must reflect the last choice, 11 pt, not the earlier
    // 19 pt.
    EXPECT_TRUE(driver.exists(ViewQuery::withText("11 pt")));
}

TEST(PanePassword, StoresOnlyTheSaltedFormOfWhatWasTyped) {
    PaneDevice d;
    const std::string changed = changedNotification(kColorDomain);
    d.watch(changed);
    auto driver = d.openFirstPane();

    // Types into the pane's only text field and presses return, which is what stores the value. It
    // returns the stored string, or an empty string after recording a failure when nothing was
    // stored.
    auto setPassword = [&](const char* typed) {
        driver.typeText(ViewQuery::ofClass("UITextField"), typed);
        driver.pressReturn(ViewQuery::ofClass("UITextField"));
        auto stored = d.preference(kColorDomain, "Password");
        EXPECT_TRUE(stored && stored->string());
        return stored && stored->string() ? *stored->string() : std::string();
    };

    std::string first = setPassword("2468");
    // The stored value must differ from what was typed, carry the salted form, accept 2468, and
    // reject a one-digit change.
    EXPECT_NE(first, "2468");
    EXPECT_TRUE(brimolt::isSaltedSecret(first));
    EXPECT_TRUE(brimolt::saltedSecretMatches(first, "2468"));
    EXPECT_FALSE(brimolt::saltedSecretMatches(first, "2469"));
    EXPECT_EQ(d.deliveries(changed), 1);
    // Shown again, the field is empty: the stored form is never shown.
    driver.goBack();
    // Going back to the Settings list and tapping the row again reopens the first pane from
    // scratch.
    driver.tapRow("Brimolt");
    // The field showing only "New password" means it came back empty.
    EXPECT_TRUE(driver.exists(ViewQuery::withText("New password").inClass("UITextField")));

    // A new salt at every store: the same password gives another value, and both accept it.
    std::string second = setPassword("2468");
    EXPECT_NE(second, first);
    EXPECT_TRUE(brimolt::saltedSecretMatches(second, "2468"));
    // The typed digits must appear nowhere in the file's raw text, whichever stored form is read.
    EXPECT_FALSE(d.device().readFile(preferencePath(kColorDomain)).find("2468") != std::string::npos);
}

// The first pane shows its version, 1.2-2. The second pane shows its own, 1.1-3, and not the first
// pane's.
TEST(PaneVersionRows, ReadThePanesVersions) {
    PaneDevice d;
    auto driver = d.openFirstPane();
    EXPECT_TRUE(driver.exists(ViewQuery::withText("1.2-2")));
    // This row is the first pane's link to the second pane.
    driver.tapRow("Copies and features");
    EXPECT_TRUE(driver.exists(ViewQuery::withText("1.1-3")));
    EXPECT_FALSE(driver.exists(ViewQuery::withText("1.2-2")));
}

struct LinkRow {
    Pane pane;
    const char* label;
    const char* address;
};

// The same labels on both panes lead to the same addresses.
const LinkRow kLinkRows[] = {
    {Pane::First, "Follow @dorvanel on Twitter", "https://twitter.com/dorvanel"},
    {Pane::First, "Follow the team on Twitter", "https://twitter.com/dorvanelteam"},
    {Pane::First, "Visit dorvanel.com", "https://dorvanel.com/"},
    {Pane::First, "Visit the team's site", "https://team.dorvanel.com/"},
    {Pane::First, "Make a donation", "https://dorvanel.com/donate"},
    {Pane::Second, "Follow @dorvanel on Twitter", "https://twitter.com/dorvanel"},
    {Pane::Second, "Make a donation", "https://dorvanel.com/donate"},
};

// Each row gets a new device with the browser installed. runUntilIdle lets the browser launch and
// write its log line. Exactly one such line must appear. It is matched by its ending because
// syslog lines carry a prefix.
TEST(PaneLinkRows, OpenTheirAddressesInTheBrowser) {
    for (const LinkRow& row : kLinkRows) {
        SCOPED_TRACE(row.label);
        PaneDevice d;
        d.installBrowser();
        auto driver = open(d, row.pane);
        driver.tapRow(row.label);
        d.device().runUntilIdle();
        auto opened = d.device().syslogMatching("WebBrowser opens ");
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_TRUE(opened[0].ends_with(std::string("WebBrowser opens ") + row.address)) << opened[0];
        // The pane stays where it was.
        EXPECT_TRUE(driver.running());
    }
}

// With no app to open the address, the tap must leave Settings running with the suite's pane still
// on top.
TEST(PaneLinkRows, WithoutABrowserNothingHappens) {
    PaneDevice d;
    auto driver = d.openFirstPane();
    driver.tapRow("Visit dorvanel.com");
    EXPECT_TRUE(driver.running());
    EXPECT_EQ(driver.controllersOnScreen().back(), "BrimoltPrefsListController");
}

// The road of one change: the row writes the file and posts; hushmark in SpringBoard reads
// readMark again and from then on drops a repeated bulletin; the running messenger ends.
TEST(PaneRoad, TurningReceiptWithholdingOnReachesHushmark) {
    // installHushmark starts SpringBoard anew so hushmark is loaded. The messenger is installed
    // and launched so that its ending can be observed later.
    PaneDevice d;
    d.installHushmark();
    messenger::installMessenger(d.device(), {});
    sim::Process* whatsApp = d.device().launch("net.whatsapp.WhatsApp");
    ASSERT_TRUE(whatsApp && whatsApp->isRunning());

    // The identifier has the messenger's 46-character form, so the filter takes its last 21
    // characters as the key.
    const springboard::Bulletin bulletin{"net.whatsapp.WhatsApp",
                                         "net.whatsapp.WhatsApp-3EB0AAAAAAAAAAAAAAAAAAAA", "Ada", "Hello"};
    auto bannerShows = [&] {
        return springboard::shownBulletins(d.device(), springboard::kBannerController).size();
    };
    springboard::deliverBulletin(d.device(), bulletin);
    springboard::deliverBulletin(d.device(), bulletin);
    d.device().runUntilIdle();
    // With the switch off nothing is recorded, so both copies of the same bulletin reach the
    // banner.
    ASSERT_EQ(bannerShows(), 2u); // switch off: repeats pass

    auto driver = d.openSecondPane();
    // The row writes readMark and posts the change. runUntilIdle lets SpringBoard and the
    // messenger handle the post before the checks.
    setRowSwitch(driver, "Hold back receipts", true);
    d.device().runUntilIdle();
    EXPECT_EQ(d.preference(kHushmarkDomain, "readMark"), plist::Value(true));
    EXPECT_FALSE(whatsApp->isRunning());
    EXPECT_TRUE(driver.running());

    springboard::deliverBulletin(d.device(), bulletin);
    springboard::deliverBulletin(d.device(), bulletin);
    d.device().runUntilIdle();
    // The earlier two bulletins were never recorded while the switch was off. So the first of this
    // pair is new and shown, and its repeat is dropped: 2 + 1 = 3.
    EXPECT_EQ(bannerShows(), 3u); // the first is shown, its repeat dropped
}

} // namespace
} // namespace prefpane_test
