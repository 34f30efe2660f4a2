// The panel of shortcut buttons over the settings screen: laid at each appearance while the
// switch is on, its buttons per version, the connection-status button as the host's label was,
// each button sending the screen's own action, and a messenger that lacks what the panel reads
// or sends going on.
#include "settings_device.h"

#include "foundation/ns.h"
#include "uikit/ui_color.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace brimolt::settingspanel::testing {
namespace {

using objc::BOOL;
using objc::CGFloat;
using objc::CGRect;
using objc::id;
using objc::NSUInteger;
using objc::Ref;
using objc::send;
using uikit::Rgba;
using uikit::automation::Driver;
using uikit::automation::ViewQuery;

// UIControlState values: normal is 0 and highlighted is 1.
constexpr NSUInteger kNormal = 0, kHighlighted = 1;
constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kClear{0, 0, 0, 0};
constexpr Rgba kTapCircle{1, 0, 1, 0.6};

// What the tests read of one button of the panel.
struct ButtonLook {
    std::string className;
    std::string title;
    std::optional<Rgba> titleColor, highlightedTitleColor, background, tapCircle;
    // For a button that is not a RippleButton, these stay false and zero, because lookOf returns
    // before reading them.
    bool raised = false, fromTapLocation = false, beyondBounds = false;
    CGFloat cornerRadius = 0, tapCircleDiameter = 0;
    std::array<CGFloat, 4> frame{}; // x, y, width, height within the panel
};

// The settings screen's view, the panels laid on it (oldest first) and the latest panel's
// buttons in the order of its subviews.
struct SettingsScreen {
    Ref<> screen;
    CGRect viewFrame{};
    std::vector<Ref<>> panels;
    std::vector<ButtonLook> buttons;
    CGRect panelFrame{};
    std::optional<Rgba> panelBackground;
    bool latestPanelOnTop = false;
};

// The UIButton properties are read for every subview; the ripple properties only when the class
// name is exactly "RippleButton", so a subclass of it would keep the defaults.
ButtonLook lookOf(id button) {
    ButtonLook look;
    look.className = objc::class_getName(objc::object_getClass(button));
    look.title = ns::toStd(send<Ref<>>(button, OBJC_SEL("titleForState:"), kNormal));
    look.titleColor = uikit::colorComponents(send<Ref<>>(button, OBJC_SEL("titleColorForState:"), kNormal));
    look.highlightedTitleColor =
        uikit::colorComponents(send<Ref<>>(button, OBJC_SEL("titleColorForState:"), kHighlighted));
    look.background = uikit::colorComponents(send<Ref<>>(button, OBJC_SEL("backgroundColor")));
    CGRect frame = send<CGRect>(button, OBJC_SEL("frame"));
    look.frame = {frame.origin.x, frame.origin.y, frame.size.width, frame.size.height};
    if (look.className != "RippleButton")
        return look;
    look.tapCircle = uikit::colorComponents(send<Ref<>>(button, OBJC_SEL("tapCircleColor")));
    look.raised = send<BOOL>(button, OBJC_SEL("isRaised"));
    look.fromTapLocation = send<BOOL>(button, OBJC_SEL("rippleFromTapLocation"));
    look.beyondBounds = send<BOOL>(button, OBJC_SEL("rippleBeyondBounds"));
    look.cornerRadius = send<CGFloat>(button, OBJC_SEL("cornerRadius"));
    look.tapCircleDiameter = send<CGFloat>(button, OBJC_SEL("tapCircleDiameter"));
    return look;
}

// A panel is a view of class exactly UIView with at least one direct RippleButton subview; a
// UIView subclass, or buttons nested deeper, do not qualify.
bool isPanel(id view) {
    if (objc::class_getName(objc::object_getClass(view)) != std::string("UIView"))
        return false;
    for (const Ref<>& sub : ns::items(send<Ref<>>(view, OBJC_SEL("subviews"))))
        if (objc::class_getName(objc::object_getClass(sub)) == std::string("RippleButton"))
            return true;
    return false;
}

// Reads happen inside runIn on the process; panels keep subview order, back to front, so the last
// one is the newest. With no panel, buttons stay empty and panelFrame stays zero.
SettingsScreen readSettingsScreen(sim::Process& p) {
    SettingsScreen s;
    s.screen = topScreen(p);
    runIn(p, [&] {
        Ref<> view = send<Ref<>>(s.screen, OBJC_SEL("view"));
        s.viewFrame = send<CGRect>(view, OBJC_SEL("frame"));
        std::vector<Ref<>> subviews = ns::items(send<Ref<>>(view, OBJC_SEL("subviews")));
        for (const Ref<>& sub : subviews)
            if (isPanel(sub))
                s.panels.push_back(sub);
        if (s.panels.empty())
            return;
        const Ref<>& latest = s.panels.back();
        // Only true when nothing at all lies above the newest panel; subviews cannot be empty
        // here, since it holds the panel.
        s.latestPanelOnTop = subviews.back().get() == latest.get();
        s.panelFrame = send<CGRect>(latest, OBJC_SEL("frame"));
        s.panelBackground = uikit::colorComponents(send<Ref<>>(latest, OBJC_SEL("backgroundColor")));
        for (const Ref<>& button : ns::items(send<Ref<>>(latest, OBJC_SEL("subviews"))))
            s.buttons.push_back(lookOf(button));
    });
    return s;
}

std::vector<std::string> titles(const std::vector<ButtonLook>& buttons) {
    std::vector<std::string> out;
    for (const ButtonLook& b : buttons)
        out.push_back(b.title);
    return out;
}

// A null object, or a class without the named ivar, yields nullptr, which lets hostStatusLabel
// chain two lookups through a view that is absent.
Ref<> ivarOf(id object, const char* name) {
    objc::Ivar ivar = object ? objc::class_getInstanceVariable(objc::object_getClass(object), name) : nullptr;
    return ivar ? objc::object_getIvar(object, ivar) : nullptr;
}

// The text and text colour of the host's connection-status label on the screen.
std::pair<std::string, std::optional<Rgba>> hostStatusLabel(sim::Process& p, id screen, bool old) {
    // Filled inside runIn, since the label is read on the process.
    std::pair<std::string, std::optional<Rgba>> out;
    runIn(p, [&] {
        // The old version exposes the label through a method; the later one is reached through the
        // screen's _connectionStatusView ivar and then that view's _statusLabel.
        Ref<> label = old ? send<Ref<>>(screen, OBJC_SEL("labelConnectionStatus"))
                          : ivarOf(ivarOf(screen, "_connectionStatusView"), "_statusLabel");
        out = {ns::toStd(send<Ref<>>(label, OBJC_SEL("text"))),
               uikit::colorComponents(send<Ref<>>(label, OBJC_SEL("textColor")))};
    });
    return out;
}

// The query does not name a panel, so with several panels on screen it matches buttons in each of
// them.
const ViewQuery panelButton(std::string title) {
    return ViewQuery::withText(std::move(title)).inClass("RippleButton");
}

// ---- the panel per version ------------------------------------------------------------------

struct VersionCase {
    const char* version;
    const char* screenClass;
    std::vector<std::string> titles; // the action buttons, in the panel's order
    CGFloat extraHeight;             // below the bottom of the screen's view
};

// Both versions share these eight action buttons; the later version appends the archive button
// through withArchive.
const std::vector<std::string> kCommonTitles{"About",         "Tell a Friend",          "Profile",
                                             "Account",       "Chat Settings",          "Notifications",
                                             "System Status", "Clear All Conversations"};

// Where each button lies in the panel; the order of creation is not the order on screen.
const std::map<std::string, std::array<CGFloat, 4>> kActionFrames{
    {"About", {95, 75, 130, 40}},
    {"Tell a Friend", {15, 130, 130, 40}},
    {"Profile", {177, 130, 130, 40}},
    {"Account", {15, 250, 130, 40}},
    {"Chat Settings", {95, 190, 130, 40}},
    {"Notifications", {177, 250, 130, 40}},
    {"System Status", {95, 310, 130, 40}},
    {"Clear All Conversations", {75, 370, 170, 40}},
    {"Archive All Conversations", {65, 430, 190, 40}},
};
// The connection-status button is the panel's first subview and sits at this frame in both
// versions.
constexpr std::array<CGFloat, 4> kStatusFrame{100, 10, 120, 50};

// For the later version this gives nine action buttons, so the panel holds ten subviews with the
// status button.
std::vector<std::string> withArchive() {
    auto titles = kCommonTitles;
    titles.push_back("Archive All Conversations");
    return titles;
}

class PanelOfVersion : public ::testing::TestWithParam<VersionCase> {};

TEST_P(PanelOfVersion, LiesOverTheSettingsScreenWithTheVersionsButtons) {
    const VersionCase& c = GetParam();
    // The literal is kOldVersion's value; old picks the panel's vertical origin and how the host's
    // status label is read.
    const bool old = std::string(c.version) == "2.11.8";
    SettingsDevice d;
    d.installLibrary();
    // The probe logs each call reaching the host's own viewDidAppear:, so a count of exactly 1
    // shows the library's replacement called through once.
    d.installProbe();
    d.writeSwitch(true);
    d.installMessenger(kCopy0, c.version);
    Driver screen = d.openSettings(kCopy0);
    sim::Process& p = screen.process();

    SettingsScreen s = readSettingsScreen(p);
    ASSERT_EQ(objc::class_getName(objc::object_getClass(s.screen)), std::string(c.screenClass));
    EXPECT_EQ(d.logLines(std::string("probe: ") + c.screenClass + " viewDidAppear:"), 1u);
    ASSERT_EQ(s.panels.size(), 1u);
    EXPECT_TRUE(s.latestPanelOnTop);
    EXPECT_EQ(s.panelBackground, kWhite);
    EXPECT_EQ(s.panelFrame.origin.x, 0);
    // In the old version the panel starts at the view's own y; in the later one, at 0.
    EXPECT_EQ(s.panelFrame.origin.y, old ? s.viewFrame.origin.y : 0);
    EXPECT_EQ(s.panelFrame.size.width, s.viewFrame.size.width);
    // For the later version, a view 568 points tall would give a panel 623 tall (568 + 55); the
    // old version adds nothing.
    EXPECT_EQ(s.panelFrame.size.height, s.viewFrame.size.height + c.extraHeight);

    // The extra one is the connection-status button, which comes before the action buttons.
    ASSERT_EQ(s.buttons.size(), c.titles.size() + 1);
    const ButtonLook& status = s.buttons.front();
    std::vector<ButtonLook> actions(s.buttons.begin() + 1, s.buttons.end());
    EXPECT_EQ(titles(actions), c.titles);
    for (const ButtonLook& b : actions) {
        SCOPED_TRACE(b.title);
        EXPECT_EQ(b.className, "RippleButton");
        EXPECT_TRUE(b.raised);
        EXPECT_TRUE(b.fromTapLocation);
        EXPECT_FALSE(b.beyondBounds);
        EXPECT_EQ(b.tapCircle, kTapCircle);
        EXPECT_EQ(b.titleColor, kWhite);
        EXPECT_EQ(b.highlightedTitleColor, kWhite);
        EXPECT_EQ(b.cornerRadius, 1.5);
        EXPECT_LT(b.tapCircleDiameter, 0);
        // Clear is red, Archive is a brown, and every other action button shares one blue-violet.
        Rgba background = b.title == "Clear All Conversations"     ? Rgba{1, 0, 0, 1}
                          : b.title == "Archive All Conversations" ? Rgba{0.6, 0.4, 0.2, 1}
                                                                   : Rgba{0.3, 0, 1, 1};
        EXPECT_EQ(b.background, background);
        EXPECT_EQ(b.frame, kActionFrames.at(b.title));
    }

    // The connection-status button shows the host's label as it was when the screen appeared.
    auto [labelText, labelColor] = hostStatusLabel(p, s.screen, old);
    // A blank label would make the title comparison below pass trivially.
    ASSERT_FALSE(labelText.empty());
    EXPECT_EQ(status.title, labelText);
    EXPECT_EQ(status.titleColor, labelColor);
    EXPECT_EQ(status.highlightedTitleColor, labelColor);
    EXPECT_EQ(status.background, kWhite);
    EXPECT_EQ(status.frame, kStatusFrame);
    EXPECT_EQ(status.tapCircle, kClear);
    EXPECT_FALSE(status.fromTapLocation);
    EXPECT_TRUE(status.beyondBounds);

    std::string updates = std::string("probe: ") + c.screenClass + " updateConnectionStatus";
    // Counting before and after isolates the one call the event below should cause.
    std::size_t before = d.logLines(updates);
    // The button lies beneath the navigation bar, as the host's own label does: its touch-up
    // inside is sent as the control sends it.
    runIn(p, [&] {
        Ref<> statusButton = ns::items(send<Ref<>>(s.panels.back(), OBJC_SEL("subviews"))).front();
        // 1 << 6 is UIControlEventTouchUpInside; sending it directly skips hit testing, which on
        // iOS 7 would land on the navigation bar.
        send<void>(statusButton, OBJC_SEL("sendActionsForControlEvents:"), NSUInteger{1} << 6);
    });
    EXPECT_EQ(d.logLines(updates), before + 1);
    EXPECT_TRUE(p.isRunning());
}

// Test names take the screen class, giving SettingsViewController and WASettingsViewController.
INSTANTIATE_TEST_SUITE_P(
    Versions, PanelOfVersion,
    ::testing::Values(VersionCase{"2.11.8", "SettingsViewController", kCommonTitles, 0},
                      VersionCase{"2.11.14", "WASettingsViewController", withArchive(), 55}),
    [](const ::testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.screenClass); });

// A finger on the connection-status button: up to iOS 6 the settings screen lies below the
// opaque navigation bar, so the button takes the tap and the screen updates its status; from
// iOS 7 the screen lies under the bar and the tap lands on the bar.
TEST(Panel, TheStatusButtonTakesAFingerBelowIOS6sBarAndNotUnderIOS7s) {
    for (const char* profile : {"iphone4s-ios6", "iphone5-ios7"}) {
        SCOPED_TRACE(profile);
        const bool ios6 = std::string(profile) == "iphone4s-ios6";
        // Each profile gets a fresh device, so log counts do not carry over between the two
        // passes.
        SettingsDevice d(profile);
        d.installLibrary();
        d.installProbe();
        d.writeSwitch(true);
        d.installMessenger(kCopy0, kLaterVersion);
        Driver screen = d.openSettings(kCopy0);
        const std::string updates = "probe: WASettingsViewController updateConnectionStatus";
        std::size_t before = d.logLines(updates);
        uikit::automation::TapResult tap =
            screen.tap(ViewQuery::withText("Connected").inClass("RippleButton"));
        EXPECT_EQ(tap.reachedTarget, ios6) << tap.hitDescription;
        // Only the iOS 6 tap reaches the button, so only there does the host's
        // updateConnectionStatus run once more.
        EXPECT_EQ(d.logLines(updates), before + (ios6 ? 1 : 0));
        EXPECT_TRUE(screen.process().isRunning());
    }
}

TEST(Panel, WithTheSwitchOffTheScreenIsTheHostsAlone) {
    SettingsDevice d;
    d.installLibrary();
    d.installProbe();
    d.writeSwitch(false);
    d.installMessenger(kCopy0);
    Driver screen = d.openSettings(kCopy0);
    // Leaving the tab and coming back gives the screen a second appearance.
    screen.tapBarButton("Chats");
    screen.tapBarButton("Settings");

    EXPECT_TRUE(readSettingsScreen(screen.process()).panels.empty());
    // Both appearances still reach the host's own viewDidAppear:, yet no panel is laid while the
    // switch is off.
    EXPECT_EQ(d.logLines("probe: WASettingsViewController viewDidAppear:"), 2u);
}

TEST(Panel, EachAppearanceLaysOneMorePanelTheNewestOnTop) {
    SettingsDevice d;
    d.installLibrary();
    d.writeSwitch(true);
    d.installMessenger(kCopy0);
    Driver screen = d.openSettings(kCopy0);
    // at(0) throws, failing the test, if the first appearance laid no panel.
    Ref<> first = readSettingsScreen(screen.process()).panels.at(0);
    screen.tapBarButton("Chats");
    screen.tapBarButton("Settings");

    SettingsScreen s = readSettingsScreen(screen.process());
    ASSERT_EQ(s.panels.size(), 2u);
    // The first panel is kept rather than replaced: the oldest entry is the very same view.
    EXPECT_EQ(s.panels.front().get(), first.get());
    EXPECT_TRUE(s.latestPanelOnTop);
    // A tap lands on the newest panel.
    auto tap = screen.tap(panelButton("System Status"));
    EXPECT_TRUE(tap.reachedTarget) << tap.hitDescription;
}

// ---- the buttons at work --------------------------------------------------------------------

struct ButtonAtWork {
    const char* title;
    const char* pushedScreen; // the screen the action pushes, or nullptr
    const char* alertTitle;   // the alert the action shows, or nullptr
};

// Each button sends its action to the settings screen: what the messenger does is reachable.
TEST(PanelButtons, EachOpensWhatTheSettingsScreensOwnActionOpens) {
    // Exactly one of pushedScreen and alertTitle is set in each case, and that choice decides how
    // the loop returns to the settings screen.
    const std::vector<ButtonAtWork> cases{
        {"About", "WAAboutViewController", nullptr},
        {"Tell a Friend", nullptr, "Tell a Friend"},
        {"Profile", "WAProfileViewController", nullptr},
        {"Account", "WAAccountSettingsViewController", nullptr},
        {"Chat Settings", "WAChatSettingsViewController", nullptr},
        {"Notifications", "WANotificationSettingsViewController", nullptr},
        {"System Status", nullptr, "System Status"},
        {"Clear All Conversations", nullptr, "Clear All Conversations"},
        {"Archive All Conversations", nullptr, "Archive All Conversations"},
    };
    SettingsDevice d;
    d.installLibrary();
    d.writeSwitch(true);
    d.installMessenger(kCopy0);
    Driver screen = d.openSettings(kCopy0);
    sim::Process& p = screen.process();

    // Every case must end back on the settings screen, since the next tap looks for a panel button
    // there.
    for (const ButtonAtWork& c : cases) {
        SCOPED_TRACE(c.title);
        auto tap = screen.tap(panelButton(c.title));
        ASSERT_TRUE(tap.reachedTarget) << tap.hitDescription;
        ASSERT_TRUE(p.isRunning()) << p.crashReason();
        if (c.alertTitle) {
            auto alert = screen.alert();
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->title, c.alertTitle);
            // Pressing the alert's first button dismisses it before the next case.
            screen.pressAlertButton(alert->buttons.front());
            continue;
        }
        Ref<> top = topScreen(p);
        EXPECT_EQ(objc::class_getName(objc::object_getClass(top)), std::string(c.pushedScreen));
        if (std::string(c.pushedScreen) == "WAProfileViewController")
            screen.tapBarButton("Done"); // tells the settings screen it has finished
        else
            screen.goBack();
        ASSERT_TRUE(p.isRunning()) << p.crashReason();
    }
    // After all nine actions, the settings screen is on top again.
    EXPECT_EQ(objc::class_getName(objc::object_getClass(topScreen(p))),
              std::string("WASettingsViewController"));
}

// ---- a messenger that lacks what the panel uses ---------------------------------------------

struct MissingCase {
    const char* name;
    const char* version;
    const char* omit;
};

class PanelWithoutStatusLabel : public ::testing::TestWithParam<MissingCase> {};

// Each case removes one link on the way to the host's status label; the panel must still be built,
// with a blank status button.
TEST_P(PanelWithoutStatusLabel, TheStatusButtonIsBlankAndTheRestIsBuilt) {
    const MissingCase& c = GetParam();
    SettingsDevice d;
    d.installLibrary();
    d.writeSwitch(true);
    // The omission is a single "Class member" string.
    d.installMessenger(kCopy0, c.version, {c.omit});
    Driver screen = d.openSettings(kCopy0);
    sim::Process& p = screen.process();
    ASSERT_TRUE(p.isRunning()) << p.crashReason();

    SettingsScreen s = readSettingsScreen(p);
    ASSERT_EQ(s.panels.size(), 1u);
    ASSERT_FALSE(s.buttons.empty());
    const ButtonLook& status = s.buttons.front();
    EXPECT_EQ(status.title, "");
    std::optional<Rgba> defaultColor;
    // A fresh RippleButton gives the default title colour that the status button keeps when no
    // label is found.
    runIn(p, [&] {
        Ref<> fresh = send<Ref<>>(send<Ref<>>(objc::objc_getClass("RippleButton"), OBJC_SEL("alloc")),
                                  OBJC_SEL("initWithFrame:"), CGRect{});
        defaultColor = uikit::colorComponents(send<Ref<>>(fresh, OBJC_SEL("titleColorForState:"), kNormal));
    });
    EXPECT_EQ(status.titleColor, defaultColor);
    // The first action button is still About, so the buttons after the status one were laid as
    // usual.
    EXPECT_EQ(titles(std::vector<ButtonLook>(s.buttons.begin() + 1, s.buttons.end())).front(), "About");
    EXPECT_TRUE(screen.exists(panelButton("System Status")));
}

INSTANTIATE_TEST_SUITE_P(
    Omissions, PanelWithoutStatusLabel,
    ::testing::Values(
        MissingCase{"OldWithoutLabelMethod", "2.11.8", "SettingsViewController labelConnectionStatus"},
        MissingCase{"OldWithoutLabel", "2.11.8", "SettingsViewController _labelConnectionStatus"},
        MissingCase{"NewWithoutStatusView", "2.11.14", "WASettingsViewController _connectionStatusView"},
        MissingCase{"NewWithoutStatusLabel", "2.11.14", "WAConnectionStatusView _statusLabel"}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

// With aboutAction removed from the screen, tapping About still reaches the button, but nothing is
// pushed and no alert appears.
TEST(PanelButtons, AnActionTheScreenLacksDoesNothing) {
    SettingsDevice d;
    d.installLibrary();
    d.writeSwitch(true);
    d.installMessenger(kCopy0, kLaterVersion, {"WASettingsViewController aboutAction"});
    Driver screen = d.openSettings(kCopy0);
    sim::Process& p = screen.process();

    auto tap = screen.tap(panelButton("About"));
    EXPECT_TRUE(tap.reachedTarget) << tap.hitDescription;
    ASSERT_TRUE(p.isRunning()) << p.crashReason();
    EXPECT_EQ(objc::class_getName(objc::object_getClass(topScreen(p))),
              std::string("WASettingsViewController"));
    EXPECT_FALSE(screen.alert());
}

} // namespace
} // namespace brimolt::settingspanel::testing
