// The first pane's colour rows and the colour picker they open.
#include "pane_device.h"

#include "foundation/ns.h"

#include <gtest/gtest.h>

namespace prefpane_test {
namespace {

using uikit::automation::ViewQuery;

// The picker's sliders: hue, saturation, brightness.
enum Slider { kHue = 1, kSaturation = 2, kBrightness = 3 };

// Queries a UISlider by the Slider number, which starts at 1, so no slider is ever asked for with
// 0.
ViewQuery slider(Slider which) {
    return {{}, "UISlider", {}, static_cast<objc::NSInteger>(which), 0};
}

// Sets the sliders in the order given.
void setSliders(uikit::automation::Driver& driver, std::initializer_list<std::pair<Slider, double>> values) {
    // The order matters because each move is stored as soon as it is made, and hue changes nothing
    // while saturation is still zero.
    for (const auto& [which, value] : values)
        driver.setSlider(slider(which), value);
}

TEST(PaneColorRows, APickIsStoredAtOnceAndClosingThePickerPosts) {
    PaneDevice d;
    // The domain's file exists before the pane opens and holds enableColors = true, so the test
    // can check that a pick leaves that key alone.
    d.device().writeFile(preferencePath(kColorDomain),
                         "<plist version=\"1.0\"><dict><key>enableColors</key><true/></dict></plist>");
    const std::string changed = changedNotification(kColorDomain);
    // Watching starts before any pick, so every post of the notification is counted.
    d.watch(changed);
    auto driver = d.openFirstPane();
    driver.tapRow("Chat background colour");
    EXPECT_EQ(driver.controllersOnScreen().back(), "ColorPickerController");

    // From the white it opens on: full saturation gives red, stored as the finger moves.
    driver.setSlider(slider(kSaturation), 1);
    // The picker starts from white (saturation 0, brightness 1), so raising saturation to 1 at hue
    // 0 gives pure red.
    EXPECT_EQ(d.preference(kColorDomain, "BGColor"), plist::Value("#FF0000"));
    EXPECT_EQ(d.preference(kColorDomain, "enableColors"), plist::Value(true));
    // Hue 1/3 is 120 degrees, so the same saturation and brightness give pure green.
    driver.setSlider(slider(kHue), 1.0 / 3);
    EXPECT_EQ(d.preference(kColorDomain, "BGColor"), plist::Value("#00FF00"));
    EXPECT_TRUE(driver.exists(ViewQuery::withText("#00FF00").inClass("UILabel")));
    // Nothing has been posted while the picker is open, even though the value has already been
    // written twice.
    EXPECT_EQ(d.deliveries(changed), 0);

    driver.goBack();
    // Going back closes the picker and posts exactly once.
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
        // Full saturation and then hue 2/3 (240 degrees) give pure blue for every row.
        setSliders(driver, {{kSaturation, 1}, {kHue, 2.0 / 3}});
        driver.goBack();
        EXPECT_EQ(d.preference(kColorDomain, key), plist::Value("#0000FF"));
    }
    // No file was written first, so the five row keys are the only entries.
    EXPECT_EQ(d.preferences(kColorDomain)->dictionary()->size(), 5u);
}

TEST(PaneColorRows, ThePickerOffersHueSaturationAndBrightnessWithoutAlpha) {
    PaneDevice d;
    auto driver = d.openFirstPane();
    driver.tapRow("Tab bar");
    // There are three sliders in all, matching the three labels checked next.
    EXPECT_EQ(driver.findAll(ViewQuery::ofClass("UISlider")).size(), 3u);
    for (const char* name : {"Hue", "Saturation", "Brightness"})
        EXPECT_TRUE(driver.exists(ViewQuery::withText(name))) << name;
    EXPECT_FALSE(driver.exists(ViewQuery::withText("Alpha")));
    EXPECT_FALSE(driver.exists(ViewQuery::withText("Red")));
    // Any colour the theme shows can be picked: the pane header's own purple, say.
    setSliders(driver, {{kHue, 0.83987}, {kSaturation, 0.53968}, {kBrightness, 0.37059}});
    // These values come to 0x5E, 0x2B and 0x5C, which are about 0.369, 0.169 and 0.361 of 255.
    EXPECT_EQ(d.preference(kColorDomain, "TabBar"), plist::Value("#5E2B5C"));
}

TEST(PaneColorRows, ThePickerOpensOnTheStoredColour) {
    PaneDevice d;
    // The stored colour is written before the pane opens, so the picker has to take its starting
    // point from the file.
    d.device().writeFile(
        preferencePath(kColorDomain),
        "<plist version=\"1.0\"><dict><key>TabBar</key><string>#336699</string></dict></plist>");
    auto driver = d.openFirstPane();
    driver.tapRow("Tab bar");
    EXPECT_TRUE(driver.exists(ViewQuery::withText("#336699").inClass("UILabel")));
    // Its sliders stand at the colour's hue, saturation and brightness.
    std::vector<objc::Ref<>> sliders;
    // The sliders are found through the driver and their values are read in Settings below.
    for (Slider which : {kHue, kSaturation, kBrightness})
        sliders.push_back(driver.find(slider(which)));
    std::vector<double> values;
    // The slider values are read inside Settings, and the Refs are let go in the same run, so none
    // outlives the work.
    d.runInSettings([&] {
        for (const objc::Ref<>& s : sliders)
            values.push_back(objc::send<objc::CGFloat>(s, OBJC_SEL("value")));
        sliders.clear();
    });
    ASSERT_EQ(values.size(), 3u);
    // For 0x336699 the largest channel is 0x99 = 153 and the smallest is 0x33 = 51. That gives a
    // hue of 210 degrees (7/12), a saturation of (153 - 51) / 153 = 2/3, and a brightness of 153 /
    // 255 = 0.6.
    EXPECT_NEAR(values[0], 7.0 / 12, 1e-6);
    EXPECT_NEAR(values[1], 2.0 / 3, 1e-6);
    EXPECT_NEAR(values[2], 0.6, 1e-6);
    EXPECT_EQ(d.preference(kColorDomain, "TabBar"), plist::Value("#336699")) << "opening stores nothing";
}

// A colour row that names no notification: the pick is stored, closing posts nothing.
TEST(PaneColorRows, ARowWithoutNotificationPostsNothing) {
    PaneDevice d;
    const std::string changed = changedNotification(kColorDomain);
    d.watch(changed);
    auto driver = d.openFirstPane();
    // Builds a specifier with only saveKey and title, then opens the picker on it directly from
    // the top controller, with no row involved.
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
    // Waits for the screen to settle after the picker opens, before moving a slider.
    driver.settle();
    // Brightness 0 gives black whatever the hue and saturation.
    driver.setSlider(slider(kBrightness), 0);
    driver.goBack();
    EXPECT_EQ(d.preference(kColorDomain, "BGColor"), plist::Value("#000000"));
    EXPECT_EQ(d.deliveries(changed), 0);
}

} // namespace
} // namespace prefpane_test
