// The theme's colours on the messenger's screens: the navigation bars and their gray
// background, the tab bar, the chat header's labels and the chat's message list, by system
// version and by the two switches; and a messenger without some of the members the theme uses.
#include "theme_device.h"

#include "common/host_ivar.h"
#include "foundation/ns.h"
#include "uikit/ui_color.h"
#include "uikit/ui_label.h"
#include "uikit/ui_navigation_bar.h"
#include "uikit/ui_tab_bar.h"

#include <gtest/gtest.h>

namespace brimolt::theme::testing {
namespace {

using objc::id;
using objc::Ref;
using uikit::automation::ViewQuery;
using Color = std::optional<uikit::Rgba>;

// Splits a 0xRRGGBB number into its three bytes, each divided by 255 in single precision with
// alpha 1. For example, 0xFF8000 gives 1.0, 128/255 and 0. The expectations therefore compare
// exactly with what the theme reads from strings such as "#FF8000".
Color rgb(unsigned value) {
    return uikit::Rgba{static_cast<float>((value >> 16) & 0xFF) / 255.0f,
                       static_cast<float>((value >> 8) & 0xFF) / 255.0f,
                       static_cast<float>(value & 0xFF) / 255.0f, 1.0};
}

// These are the same five colours that allColors writes as strings. kTabItems is written there in
// lower case as "#ff8000", so the tests also show that the letters' case does not change the
// colour.
const Color kNavigationBar = rgb(0x1E3A5F), kItems = rgb(0xFFD700), kTabBar = rgb(0x2E8B57),
            kTabItems = rgb(0xFF8000), kBackground = rgb(0xF0E68C);

// Both switches are taken as given. fontPrefs is fixed at 5, which the first test expects to come
// out as font size 19. All five colour keys get a valid string, so any property left at the
// messenger's own value is the switches' doing.
ColorFile allColors(bool enableColors, bool enableCHBGColors) {
    return {{"enableColors", plist::Value(enableColors)},
            {"enableCHBGColors", plist::Value(enableCHBGColors)},
            {"fontPrefs", plist::Value(5)},
            {"NavigationBar", hex("#1E3A5F")},
            {"NavigationBar-Items", hex("#FFD700")},
            {"TabBar", hex("#2E8B57")},
            {"TabBar-Items", hex("#ff8000")},
            {"BGColor", hex("#F0E68C")}};
}

// What the theme may have laid on the screens, read straight from the views.
struct Look {
    // Each field holds what componentsOf read from the view. A plain look and a themed look can
    // then be compared field by field with ==.
    Color barTint, barItems, barTitle, grayBackground; // the chat list's navigation bar
    Color barButton; // its "Broadcast Lists" button, on the first chat list the messenger shows
    Color tabBarTint, tabItems;
    bool tabTranslucent = true;
    // There is one entry per label variable, in the order lookOf reads them. A header without one
    // of them gets nullopt in that place, so the positions still line up.
    std::vector<Color> headerLabels; // the chat screen's header, first line, second, activity
    Color messageList;               // the chat screen's table
};

Color componentsOf(id color) {
    return uikit::colorComponents(color);
}

// Reads the chat list's navigation bar, its Broadcast Lists button and the tab bar first. It then
// taps Alice's row and reads the chat screen's header and table. The bar values are therefore
// those of the first chat list, before any push. Every read runs inside the process through runIn,
// which fails the test if the process dies during it.
Look lookOf(ThemeDevice& d, sim::Process& p) {
    Look look;
    auto screen = d.driver(p);
    Ref<> bar = screen.find(ViewQuery::ofClass("_WANoBlurNavigationBar"));
    Ref<> tabBar = screen.find(ViewQuery::ofClass("UITabBar"));
    Ref<> listsButton = screen.find(ViewQuery::withText("Broadcast Lists").inClass("UINavigationButton"));
    runIn(p, [&] {
        look.barButton = componentsOf(objc::send<Ref<>>(listsButton, OBJC_SEL("currentTitleColor")));
        auto* nav = uikit::asNavigationBar(bar);
        look.barTint = componentsOf(nav->barTintColor);
        look.barItems = componentsOf(nav->tintColor);
        look.barTitle = componentsOf(ns::get(nav->titleTextAttributes, "UITextAttributeTextColor"));
        // Without a _grayBackgroundView variable on the bar, grayBackground stays nullopt instead
        // of failing the read.
        if (Ref<> gray = hostIvar(bar, "_grayBackgroundView"))
            look.grayBackground = componentsOf(objc::native_cast<uikit::UIViewObject>(gray)->backgroundColor);
        auto* tabs = uikit::asTabBar(tabBar);
        look.tabBarTint = componentsOf(tabs->barTintColor);
        look.tabItems = componentsOf(tabs->tintColor);
        look.tabTranslucent = tabs->translucent;
    });
    // Tapping the row pushes the chat screen, so the header and table found next belong to that
    // screen.
    screen.tapRow("Alice");
    Ref<> header = screen.find(ViewQuery::ofClass("MultilineHeaderView"));
    Ref<> table = screen.find(ViewQuery::ofClass("UITableView"));
    runIn(p, [&] {
        for (const char* name : {"_labelFirstLine", "_labelSecondLine", "_labelActivity"}) {
            Ref<uikit::UILabelObject> label = objc::native_cast<uikit::UILabelObject>(hostIvar(header, name));
            look.headerLabels.push_back(label ? componentsOf(label->textColor) : std::nullopt);
        }
        look.messageList = componentsOf(objc::native_cast<uikit::UIViewObject>(table)->backgroundColor);
    });
    return look;
}

// The messenger's own look on the same device, without the theme.
Look plainLook(std::string_view profile) {
    // No library, no served copy and no colour file are installed here, so what lookOf reads is
    // the messenger's own look. The tests use it as their baseline.
    ThemeDevice d(profile);
    d.installMessenger(kCopy0);
    sim::Process& p = d.launch(kCopy0);
    return lookOf(d, p);
}

TEST(ThemeColors, OnIOS7TheSwitchesDecideWhatTakesTheUsersColours) {
    const Look plain = plainLook("iphone5-ios7");
    // If the baseline already had the theme's colours, the comparisons below would pass whether or
    // not the theme acted.
    ASSERT_NE(plain.barTint, kNavigationBar);
    ASSERT_NE(plain.messageList, kBackground);
    // All four combinations are run. enableColors decides the bars, the tab bar and the header
    // labels, and enableCHBGColors decides only the message list.
    for (bool colors : {false, true}) {
        for (bool background : {false, true}) {
            SCOPED_TRACE(std::string("enableColors ") + (colors ? "on" : "off") + ", enableCHBGColors " +
                         (background ? "on" : "off"));
            ThemeDevice d;
            d.installLibrary();
            d.serveCopies({"WHATSAPP"});
            d.writeColorFile(allColors(colors, background));
            d.installMessenger(kCopy0);
            sim::Process& p = d.launch(kCopy0);
            Look look = lookOf(d, p);
            EXPECT_EQ(look.barTint, colors ? kNavigationBar : plain.barTint);
            EXPECT_EQ(look.barItems, colors ? kItems : plain.barItems);
            EXPECT_EQ(look.barButton, colors ? kItems : plain.barButton) << "at once, before any push";
            EXPECT_EQ(look.barTitle, colors ? kItems : plain.barTitle);
            EXPECT_EQ(look.grayBackground, colors ? kNavigationBar : plain.grayBackground);
            EXPECT_EQ(look.tabBarTint, colors ? kTabBar : plain.tabBarTint);
            EXPECT_EQ(look.tabItems, colors ? kTabItems : plain.tabItems);
            // With colours on, the tab bar is made opaque whatever the messenger set.
            EXPECT_EQ(look.tabTranslucent, colors ? false : plain.tabTranslucent);
            // All three header labels take NavigationBar-Items, not a colour of their own.
            EXPECT_EQ(look.headerLabels, colors ? std::vector<Color>(3, kItems) : plain.headerLabels);
            EXPECT_EQ(look.messageList, background ? kBackground : plain.messageList);
            // The font size follows fontPrefs whatever the switches say.
            EXPECT_EQ(d.fontSize(p), 19);
        }
    }
}

// On this profile the navigation bar colour lands in tintColor. The title keeps the messenger's
// colour, the tab items take TabBar's colour, and translucency is left alone.
TEST(ThemeColors, OnIOS6TheBarsTakeTheirColourAsTintAndTabBarItemsIsNotUsed) {
    const Look plain = plainLook("iphone4s-ios6");
    ThemeDevice d("iphone4s-ios6");
    d.installLibrary();
    d.serveCopies({"WHATSAPP"});
    d.writeColorFile(allColors(true, true));
    d.installMessenger(kCopy0);
    sim::Process& p = d.launch(kCopy0);
    Look look = lookOf(d, p);
    EXPECT_EQ(look.barItems, kNavigationBar); // the bar's tint is its colour up to iOS 6
    EXPECT_EQ(look.barTitle, plain.barTitle);
    EXPECT_EQ(look.grayBackground, kNavigationBar);
    EXPECT_EQ(look.tabItems, kTabBar);
    EXPECT_EQ(look.tabTranslucent, plain.tabTranslucent);
    EXPECT_EQ(look.headerLabels, std::vector<Color>(3, kItems));
    EXPECT_EQ(look.messageList, kBackground);
}

// Only NavigationBar is a usable colour here. TabBar is a number, BGColor is a boolean and both
// Items keys are absent, so only the bar tint and the gray background may change.
TEST(ThemeColors, AbsentColoursLeaveTheirPropertiesAsTheMessengerSetThem) {
    const Look plain = plainLook("iphone5-ios7");
    ThemeDevice d;
    d.installLibrary();
    d.serveCopies({"WHATSAPP"});
    d.writeColorFile({{"enableColors", plist::Value(true)},
                      {"enableCHBGColors", plist::Value(true)},
                      {"NavigationBar", hex("#1E3A5F")},
                      {"TabBar", plist::Value(0x2E8B57)}, // a number is no colour
                      {"BGColor", plist::Value(true)}});
    d.installMessenger(kCopy0);
    sim::Process& p = d.launch(kCopy0);
    Look look = lookOf(d, p);
    // lookOf has already run inside the process; this check also prints the crash reason if the
    // process ended.
    ASSERT_TRUE(p.isRunning()) << p.crashReason();
    EXPECT_EQ(look.barTint, kNavigationBar);
    EXPECT_EQ(look.grayBackground, kNavigationBar);
    EXPECT_EQ(look.barItems, plain.barItems);
    EXPECT_EQ(look.barTitle, plain.barTitle);
    EXPECT_EQ(look.tabBarTint, plain.tabBarTint);
    EXPECT_EQ(look.tabItems, plain.tabItems);
    // The tab bar is made opaque even though its colour could not be read.
    EXPECT_FALSE(look.tabTranslucent);
    EXPECT_EQ(look.headerLabels, plain.headerLabels);
    EXPECT_EQ(look.messageList, plain.messageList);
}

// This bar is made after launch rather than taken from the messenger's screens. Calling
// layoutSubviews on it is enough for it to carry both colours.
TEST(ThemeColors, EveryNavigationBarOfTheProcessIsColoured) {
    ThemeDevice d;
    d.installLibrary();
    d.serveCopies({"WHATSAPP"});
    d.writeColorFile(allColors(true, false));
    d.installMessenger(kCopy0);
    sim::Process& p = d.launch(kCopy0);
    runIn(p, [&] {
        Ref<> bar =
            objc::send<Ref<>>(objc::send<Ref<>>(objc::objc_getClass("UINavigationBar"), OBJC_SEL("alloc")),
                              OBJC_SEL("initWithFrame:"), objc::CGRectMake(0, 0, 320, 44));
        objc::send<void>(bar, OBJC_SEL("layoutSubviews"));
        EXPECT_EQ(componentsOf(uikit::asNavigationBar(bar)->barTintColor), kNavigationBar);
        EXPECT_EQ(componentsOf(uikit::asNavigationBar(bar)->tintColor), kItems);
    });
}

// The second argument to installMessenger names a member to leave out of the installed messenger.
TEST(ThemeColors, AMessengerWithoutItsTabBarControllerVariableStillRuns) {
    // The messenger itself shows nothing without it; the tab bar's replacement finds no
    // controller and sets nothing.
    ThemeDevice d;
    d.installLibrary();
    d.serveCopies({"WHATSAPP"});
    d.writeColorFile(allColors(true, true));
    d.installMessenger(kCopy0, {"WhatsAppAppDelegate _tabBarController"});
    sim::Process& p = d.launch(kCopy0);
    EXPECT_TRUE(p.isRunning()) << p.crashReason();
    // The group is still installed even without the tab bar controller variable.
    EXPECT_EQ(d.installedGroup(p), "WHATSOLD");
}

// Each case leaves out one class or instance variable. Only leaving out the chat controller's
// message table variable stops the message list from taking BGColor.
TEST(ThemeColors, AMessengerWithoutSomeMembersRunsAndTheOtherColoursStillApply) {
    struct Case {
        const char* omitted;
        bool listColoured; // the message list still takes BGColor
    } cases[] = {
        {"_WANoBlurNavigationBar _grayBackgroundView", true},
        {"_WANoBlurNavigationBar", true},
        {"MultilineHeaderView", true},
        {"MultilineHeaderView _labelActivity", true},
        {"ChatViewController _tableViewMessages", false},
        {"WATheme", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.omitted);
        // Each case gets a fresh device, so one case's missing member cannot affect the next.
        ThemeDevice d;
        d.installLibrary();
        d.serveCopies({"WHATSAPP"});
        d.writeColorFile(allColors(true, true));
        d.installMessenger(kCopy0, {c.omitted});
        sim::Process& p = d.launch(kCopy0);
        ASSERT_TRUE(p.isRunning()) << p.crashReason();
        auto screen = d.driver(p);
        screen.tapRow("Alice");
        // Checked again after opening the chat, because the hooks on the chat screen run only
        // then.
        ASSERT_TRUE(p.isRunning()) << p.crashReason();
        Ref<> bar = screen.find(ViewQuery::ofClass("UINavigationBar"));
        std::vector<Ref<>> tables = screen.findAll(ViewQuery::ofClass("UITableView"));
        runIn(p, [&] {
            // The navigation bars keep their colours whatever else is missing.
            EXPECT_EQ(componentsOf(uikit::asNavigationBar(bar)->barTintColor), kNavigationBar);
            bool listColoured = false;
            // The chat list's table and the chat's table may both be found. The list counts as
            // coloured if any of them has BGColor.
            for (const Ref<>& table : tables)
                listColoured |=
                    componentsOf(objc::native_cast<uikit::UIViewObject>(table)->backgroundColor) ==
                    kBackground;
            EXPECT_EQ(listColoured, c.listColoured);
        });
    }
}

} // namespace
} // namespace brimolt::theme::testing
