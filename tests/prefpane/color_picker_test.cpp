// The first pane's colour rows and the colour picker they open.
#include "pane_device.h"

#include "foundation/ns.h"

#include <gtest/gtest.h>

namespace prefpane_test {
namespace {

using uikit::automation::ViewQuery;

TEST(PaneColorRows, APickIsStoredAtOnceAndClosingThePickerPosts) {
    PaneDevice d;
    d.device().writeFile(preferencePath(kColorDomain),
                         "<plist version=\"1.0\"><dict><key>enableColors</key><true/></dict></plist>");
    const std::string changed = changedNotification(kColorDomain);
    d.watch(changed);
    auto driver = d.openFirstPane();
    driver.tapRow("Chat background colour");
    EXPECT_EQ(driver.controllersOnScreen().back(), "ColorPickerController");

    driver.tap("#FF0000");
    EXPECT_EQ(d.preference(kColorDomain, "BGColor"), plist::Value("#FF0000"));
    EXPECT_EQ(d.preference(kColorDomain, "enableColors"), plist::Value(true));
    driver.tap("#00FF00");
    EXPECT_EQ(d.preference(kColorDomain, "BGColor"), plist::Value("#00FF00"));
    EXPECT_EQ(d.deliveries(changed), 0);

    driver.goBack();
    EXPECT_EQ(d.deliveries(changed), 1);
    EXPECT_EQ(driver.controllersOnScreen().back(), "BrimoltPrefsListController");
}

TEST(PaneColorRows, EachRowStoresUnderItsOwnKey) {
    const std::pair<const char*, const char*> rows[] = {
        {"Navigation bar", "NavigationBar"},
        {"Navigation bar items", "NavigationBar-Items"},
        {"Tab bar", "TabBar"},
        {"Tab bar items", "TabBar-Items"},
        {"Chat background colour", "BGColor"},
    };
    PaneDevice d;
    auto driver = d.openFirstPane();
    for (const auto& [label, key] : rows) {
        SCOPED_TRACE(label);
        driver.tapRow(label);
        driver.tap("#0000FF");
        driver.goBack();
        EXPECT_EQ(d.preference(kColorDomain, key), plist::Value("#0000FF"));
    }
    EXPECT_EQ(d.preferences(kColorDomain)->dictionary()->size(), 5u);
}

TEST(PaneColorRows, ThePickerOffersHueSaturationAndBrightnessWithoutAlpha) {
    PaneDevice d;
    auto driver = d.openFirstPane();
    driver.tapRow("Tab bar");
    // A hue between red and yellow is on offer; the colour cube's half steps and alpha are not.
    driver.tap("#FF7F00");
    EXPECT_FALSE(driver.exists(ViewQuery::withText("#7F7F00")));
    EXPECT_FALSE(driver.exists(ViewQuery::withText("50%")));
    EXPECT_EQ(d.preference(kColorDomain, "TabBar"), plist::Value("#FF7F00"));
}

TEST(PaneColorRows, ThePickerOpensOnTheStoredColour) {
    PaneDevice d;
    d.device().writeFile(
        preferencePath(kColorDomain),
        "<plist version=\"1.0\"><dict><key>TabBar</key><string>#336699</string></dict></plist>");
    auto driver = d.openFirstPane();
    driver.tapRow("Tab bar");
    EXPECT_TRUE(driver.exists(ViewQuery::withText("#336699").inClass("UILabel")));
}

// A colour row that names no notification: the pick is stored, closing posts nothing.
TEST(PaneColorRows, ARowWithoutNotificationPostsNothing) {
    PaneDevice d;
    const std::string changed = changedNotification(kColorDomain);
    d.watch(changed);
    auto driver = d.openFirstPane();
    d.runInSettings([] {
        objc::Ref<> spec =
            objc::send<objc::Ref<>>(objc::objc_getClass("PSSpecifier"), OBJC_SEL("emptyGroupSpecifier"));
        objc::send<void>(spec, OBJC_SEL("setProperty:forKey:"), ns::str("BGColor"), ns::str("saveKey"));
        objc::send<void>(spec, OBJC_SEL("setProperty:forKey:"), ns::str("Background"), ns::str("title"));
        objc::Ref<> app =
            objc::send<objc::Ref<>>(objc::objc_getClass("UIApplication"), OBJC_SEL("sharedApplication"));
        objc::Ref<> navigation = objc::send<objc::Ref<>>(objc::send<objc::Ref<>>(app, OBJC_SEL("keyWindow")),
                                                         OBJC_SEL("rootViewController"));
        objc::Ref<> pane = objc::send<objc::Ref<>>(navigation, OBJC_SEL("topViewController"));
        objc::send<void>(pane, OBJC_SEL("openColorPicker:"), spec.get());
    });
    driver.settle();
    driver.tap("#FFFFFF");
    driver.goBack();
    EXPECT_EQ(d.preference(kColorDomain, "BGColor"), plist::Value("#FFFFFF"));
    EXPECT_EQ(d.deliveries(changed), 0);
}

} // namespace
} // namespace prefpane_test
