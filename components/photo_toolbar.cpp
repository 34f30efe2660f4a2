/*
 * Defines BRTPhotoToolbar, a plain view that turns each bar button item it is given into a system
 * UIButton. setItems:, with or without the animated flag, copies the items and replaces the old
 * buttons with new ones. It keeps a parallel array where each space is NSNull, so button i always
 * belongs to item i. A tap is routed back by finding the tapped button's position and sending that
 * item's action to the item's target. Layout gives each button a fixed width and splits the
 * remaining width equally among the spaces.
 */
#include "components/photo_toolbar.h"

#include "common/suite.h"

#include <vector>

namespace brimolt::components {

namespace {

constexpr const char* kClassName = "BRTPhotoToolbar";
constexpr const char* kItems = "_items";
constexpr const char* kButtons = "_buttons"; // NSArray parallel to the items; NSNull for spaces

bool isSpace(id item) {
    // An item with a title but no action still becomes a button, as does an untitled item that has
    // an action.
    return !send<Ref<>>(item, OBJC_SEL("title")) && send<SEL>(item, OBJC_SEL("action")) == nullptr;
}

// For [Grid, space, Previous, space, Next, space, Share], there are four buttons and three spaces,
// and each space gets a third of the width left after four button widths. With no spaces, the
// buttons are centered as a group. If the buttons are wider than the toolbar, the leftover is 0
// and they run past the right edge.
void layOutButtons(id toolbar) {
    CGRect bounds = ui::boundsOf(toolbar);
    std::vector<Ref<>> buttons = ns::items(MSHookIvar<id>(toolbar, kButtons));
    NSUInteger spaces = 0, shown = 0;
    for (const Ref<>& b : buttons)
        (ns::isNull(b) ? spaces : shown)++;
    CGFloat spare = std::max<CGFloat>(0, bounds.size.width - shown * kToolbarButtonWidth);
    CGFloat spaceWidth = spaces ? spare / spaces : 0;
    CGFloat x = spaces ? 0 : spare / 2;
    for (const Ref<>& b : buttons) {
        if (ns::isNull(b)) {
            x += spaceWidth;
            continue;
        }
        ui::setFrame(b, CGRectMake(x, 0, kToolbarButtonWidth, bounds.size.height));
        x += kToolbarButtonWidth;
    }
}

void showItems(id toolbar, id items) {
    // The old buttons are removed before new ones are made, so a repeated setItems: never stacks
    // buttons.
    for (const Ref<>& old : ns::items(MSHookIvar<id>(toolbar, kButtons)))
        if (!ns::isNull(old))
            ui::removeFromSuperview(old);
    Ref<> kept = ns::array();
    if (items)
        kept = send<Ref<>>(objc_getClass("NSArray"), OBJC_SEL("arrayWithArray:"), items);
    Ref<> buttons = ns::mutableArray();
    for (const Ref<>& item : ns::items(kept)) {
        if (isSpace(item)) {
            ns::add(buttons, ns::null());
            continue;
        }
        Ref<> button =
            send<Ref<>>(objc_getClass("UIButton"), OBJC_SEL("buttonWithType:"), UIButtonTypeSystem);
        send<void>(button, OBJC_SEL("setTitle:forState:"), send<Ref<>>(item, OBJC_SEL("title")),
                   UIControlStateNormal);
        // The enabled state is read only here. updateToolbarItems changes it by building and
        // setting a fresh set of items.
        send<void>(button, OBJC_SEL("setEnabled:"), send<BOOL>(item, OBJC_SEL("isEnabled")));
        send<void>(button, OBJC_SEL("addTarget:action:forControlEvents:"), toolbar,
                   OBJC_SEL("itemButtonTapped:"), UIControlEventTouchUpInside);
        ui::addSubview(toolbar, button);
        ns::add(buttons, button);
    }
    MSHookIvar<id>(toolbar, kItems) = kept;
    MSHookIvar<id>(toolbar, kButtons) = buttons;
    layOutButtons(toolbar);
}

} // namespace

void definePhotoToolbarClass(Runtime& rt) {
    if (rt.getClass(kClassName))
        return;
    ClassBuilder b(rt, kClassName, "UIView");
    Class cls = b.cls();
    b.ivar(kItems);
    b.ivar(kButtons);

    b.method("initWithFrame:", [cls](id self, SEL cmd, CGRect frame) -> Ref<> {
        Ref<> toolbar = sendSuper<Ref<>>(cls, self, cmd, frame);
        if (toolbar)
            ui::setBackgroundColor(toolbar, ui::color(0, 0, 0, 0.6));
        return toolbar;
    });
    b.method("items", [](id self, SEL) -> Ref<> { return MSHookIvar<id>(self, kItems); });
    b.method("setItems:", [](id self, SEL, id items) { showItems(self, items); });
    b.method("setItems:animated:", [](id self, SEL, id items, BOOL) { showItems(self, items); });
    // Matches items by identity. It returns nil for a space or for an item the toolbar was not
    // given.
    b.method("buttonForItem:", [](id self, SEL, id item) -> Ref<> {
        std::vector<Ref<>> items = ns::items(MSHookIvar<id>(self, kItems));
        std::vector<Ref<>> buttons = ns::items(MSHookIvar<id>(self, kButtons));
        for (std::size_t i = 0; i < items.size() && i < buttons.size(); ++i)
            if (items[i].get() == item && !ns::isNull(buttons[i]))
                return buttons[i];
        return nullptr;
    });
    b.method("itemButtonTapped:", [](id self, SEL, id button) {
        std::vector<Ref<>> items = ns::items(MSHookIvar<id>(self, kItems));
        std::vector<Ref<>> buttons = ns::items(MSHookIvar<id>(self, kButtons));
        // The tapped button's position in the parallel array identifies which item's action to
        // send.
        for (std::size_t i = 0; i < items.size() && i < buttons.size(); ++i) {
            if (buttons[i].get() != button)
                continue;
            SEL action = send<SEL>(items[i], OBJC_SEL("action"));
            Ref<> target = send<Ref<>>(items[i], OBJC_SEL("target"));
            // Through the application, as controls send their actions; a process that runs no
            // application (a bare host) has the target perform it straight away.
            Ref<> app = send<Ref<>>(objc_getClass("UIApplication"), OBJC_SEL("sharedApplication"));
            if (app)
                send<BOOL>(app, OBJC_SEL("sendAction:to:from:forEvent:"), action, target, items[i], nullptr);
            else if (action && target)
                objc_perform(target, action, items[i]);
            return;
        }
    });
    b.method("layoutSubviews", [cls](id self, SEL cmd) {
        sendSuper<void>(cls, self, cmd);
        // Runs again on every resize, so the spaces stretch with the toolbar's width.
        layOutButtons(self);
    });
    b.build();
}

} // namespace brimolt::components
