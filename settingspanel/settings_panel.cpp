// The panel of shortcut buttons laid over the messenger's settings screen each time the
// screen appears while the switch is on. Each button sends one of the screen's own actions.
#include "settingspanel/brt_new_settings.h"

#include "common/host_ivar.h"
#include "common/suite.h"

#include <array>

namespace brimolt::settingspanel {

namespace {
// The later versions' panel reaches this far below the bottom of the screen's view.
constexpr CGFloat kNewPanelExtraHeight = 55;

// Components from 0 to 1, handed to ui::color in this order.
struct Rgba {
    CGFloat red, green, blue, alpha;
};
constexpr Rgba kActionBlue{0.3, 0, 1, 1};
constexpr Rgba kRed{1, 0, 0, 1};
constexpr Rgba kBrown{0.6, 0.4, 0.2, 1};
// Translucent, with alpha 0.6, so the ripple circle shows what lies under it.
constexpr Rgba kTapCircle{1, 0, 1, 0.6};

// The frame is in panel coordinates. The action is a selector name the screen receives. Buttons
// marked laterVersionsOnly are skipped on 2.11.8.
struct ActionButton {
    const char* title;
    CGRect frame;
    Rgba background;
    const char* action;
    bool laterVersionsOnly;
};

// In the order of creation, which is not the order on screen.
const std::array<ActionButton, 9> kActionButtons{{
    {"About", {{95, 75}, {130, 40}}, kActionBlue, "aboutAction", false},
    {"Tell a Friend", {{15, 130}, {130, 40}}, kActionBlue, "inviteAction", false},
    {"Profile", {{177, 130}, {130, 40}}, kActionBlue, "viewProfileAction", false},
    {"Account", {{15, 250}, {130, 40}}, kActionBlue, "viewAccountAction", false},
    {"Chat Settings", {{95, 190}, {130, 40}}, kActionBlue, "chatSettingsAction", false},
    {"Notifications", {{177, 250}, {130, 40}}, kActionBlue, "notificationsAction", false},
    {"System Status", {{95, 310}, {130, 40}}, kActionBlue, "systemStatusAction", false},
    {"Clear All Conversations", {{75, 370}, {170, 40}}, kRed, "clearChatHistoryAction", false},
    {"Archive All Conversations", {{65, 430}, {190, 40}}, kBrown, "archiveOrUnarchiveAllChatsAction", true},
}};
constexpr CGRect kConnectionStatusFrame{{100, 10}, {120, 50}};

Ref<> colorOf(const Rgba& c) {
    return ui::color(c.red, c.green, c.blue, c.alpha);
}

// What an object answers to a message without arguments, or nil where it has no such method.
Ref<> askIfAnswers(id receiver, SEL selector) {
    // A nil receiver also gives nil, so a chain of calls that meets a missing label ends in nil
    // rather than a message to an absent method.
    if (!receiver || !objc_responds(receiver, selector))
        return nullptr;
    return send<Ref<>>(receiver, selector);
}

Ref<> makeRippleButton(CGRect frame) {
    Ref<> button = alloc("RippleButton");
    // Every panel button is created raised.
    return send<Ref<>>(button, OBJC_SEL("initWithFrame:raised:"), frame, true);
}

void setTitleColor(id button, id color) {
    // Setting the same colour for both states keeps the title colour unchanged while the button is
    // pressed.
    send<void>(button, OBJC_SEL("setTitleColor:forState:"), color, UIControlStateNormal);
    send<void>(button, OBJC_SEL("setTitleColor:forState:"), color, UIControlStateHighlighted);
}

void setAction(id button, id screen, const char* action) {
    // The string becomes a selector and the screen is the target, so a tap sends the screen's own
    // action.
    send<void>(button, OBJC_SEL("addTarget:action:forControlEvents:"), screen, sel_registerName(action),
               UIControlEventTouchUpInside);
}

void setRipple(id button, id tapCircleColor, bool fromTapLocation, bool beyondBounds) {
    send<void>(button, OBJC_SEL("setTapCircleColor:"), tapCircleColor);
    send<void>(button, OBJC_SEL("setRippleFromTapLocation:"), fromTapLocation);
    send<void>(button, OBJC_SEL("setRippleBeyondBounds:"), beyondBounds);
}
} // namespace

void BRTNewSettings::settingsScreenDidAppear(id screen, bool old) {
    // With the switch off, the screen appears with nothing added.
    if (!newSettings)
        return;
    buildPanel(screen, old);
}

void BRTNewSettings::buildPanel(id screen, bool old) {
    // Later versions keep the status label inside a status view; read it before anything else.
    Ref<> statusLabel;
    if (!old)
        statusLabel = hostIvar(hostIvar(screen, "_connectionStatusView"), "_statusLabel");

    Ref<> view = send<Ref<>>(screen, OBJC_SEL("view"));
    CGRect frame = send<CGRect>(view, OBJC_SEL("frame"));
    // On 2.11.8 the panel takes the view's frame, origin included. Later versions get origin zero
    // and 55 points of extra height.
    CGRect panelFrame =
        old ? frame : CGRect{{0, 0}, {frame.size.width, frame.size.height + kNewPanelExtraHeight}};
    Ref<> panel = send<Ref<>>(alloc("UIView"), OBJC_SEL("initWithFrame:"), panelFrame);
    send<void>(panel, OBJC_SEL("setBackgroundColor:"), ui::namedColor("whiteColor"));
    settingsPanelView = panel;
    send<void>(view, OBJC_SEL("addSubview:"), panel.get());

    // The connection-status button is made before the action buttons, and becomes the panel's
    // first subview further down.
    connectionStatusButton = makeConnectionStatusButton(screen, statusLabel, old);

    // Cleared so that panelButtons holds only this appearance's buttons: 8 on 2.11.8 and 9 on
    // later versions.
    panelButtons.clear();
    Ref<> white = ui::namedColor("whiteColor");
    for (const ActionButton& spec : kActionButtons) {
        if (spec.laterVersionsOnly && old)
            continue;
        Ref<> button = makeRippleButton(spec.frame);
        send<void>(button, OBJC_SEL("setTitle:forState:"), ns::str(spec.title), UIControlStateNormal);
        setTitleColor(button, white);
        setAction(button, screen, spec.action);
        send<void>(button, OBJC_SEL("setBackgroundColor:"), colorOf(spec.background));
        // Action buttons ripple from the tap point and stay inside their bounds. The status button
        // is set the opposite way on both.
        setRipple(button, colorOf(kTapCircle), true, false);
        panelButtons.push_back(button);
    }

    // Added once all are made, the connection-status button first.
    send<void>(panel, OBJC_SEL("addSubview:"), connectionStatusButton.get());
    // Added in creation order, which is the order of kActionButtons.
    for (const Ref<>& button : panelButtons)
        send<void>(panel, OBJC_SEL("addSubview:"), button.get());
}

Ref<> BRTNewSettings::makeConnectionStatusButton(id screen, id statusLabel, bool old) {
    // On 2.11.8 the screen is asked again at each of the three uses. Later versions reuse the
    // label passed in.
    auto label = [&]() -> Ref<> {
        return old ? askIfAnswers(screen, OBJC_SEL("labelConnectionStatus")) : Ref<>(statusLabel);
    };
    Ref<> button = makeRippleButton(kConnectionStatusFrame);
    // The title is the label's text, or nil when there is no label or it has no text method.
    send<void>(button, OBJC_SEL("setTitle:forState:"), askIfAnswers(label(), OBJC_SEL("text")).get(),
               UIControlStateNormal);
    send<void>(button, OBJC_SEL("setTitleColor:forState:"),
               askIfAnswers(label(), OBJC_SEL("textColor")).get(), UIControlStateNormal);
    send<void>(button, OBJC_SEL("setTitleColor:forState:"),
               askIfAnswers(label(), OBJC_SEL("textColor")).get(), UIControlStateHighlighted);
    setAction(button, screen, "updateConnectionStatus");
    send<void>(button, OBJC_SEL("setBackgroundColor:"), ui::namedColor("whiteColor"));
    // A clear tap circle, so the ripple shows no colour.
    setRipple(button, ui::namedColor("clearColor"), false, true);
    return button;
}

} // namespace brimolt::settingspanel
