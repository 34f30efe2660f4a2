// The photo browser's bars (its toolbar and the navigation bar above it): they hide on their
// own a few seconds of device time after the last interaction, come back on a tap, and stay
// while the grid shows, while the browser has no photos, or when asked to stay for good.
#include "common/suite.h"
#include "components/photo_browser_parts.h"
#include "dispatch/dispatch.h"

namespace brimolt::components::browser {

namespace {

Ref<> navigationBarOf(id browser) {
    return send<Ref<>>(send<Ref<>>(browser, OBJC_SEL("navigationController")), OBJC_SEL("navigationBar"));
}

void showBars(id browser, bool visible) {
    CGFloat alpha = visible ? 1 : 0;
    Ref<> toolbar = MSHookIvar<id>(browser, kToolbar);
    Ref<> navigationBar = navigationBarOf(browser);
    ui::setAlpha(toolbar, alpha);
    ui::setAlpha(navigationBar, alpha);
}

} // namespace

void cancelControlHiding(id browser) {
    MSHookIvar<NSUInteger>(browser, kControlHidingTicket) =
        MSHookIvar<NSUInteger>(browser, kControlHidingTicket) + 1;
}

void setControlsHidden(id browser, bool hidden, bool animated, bool permanent) {
    // Bars never hide over the grid or over an empty browser: there would be no way back.
    if (MSHookIvar<BOOL>(browser, kGridShowing) || numberOfPhotos(browser) == 0)
        hidden = false;
    cancelControlHiding(browser);
    MSHookIvar<BOOL>(browser, kControlsHidden) = hidden;
    if (animated) {
        Ref<> keep(browser);
        ui::animate(kControlsFadeSeconds, [keep, hidden] { showBars(keep, !hidden); });
    } else {
        showBars(browser, !hidden);
    }
    if (!permanent)
        hideControlsAfterDelay(browser);
}

void hideControlsAfterDelay(id browser) {
    if (MSHookIvar<BOOL>(browser, kControlsHidden) || MSHookIvar<BOOL>(browser, kGridShowing) ||
        !MSHookIvar<BOOL>(browser, kOnScreen))
        return;
    cancelControlHiding(browser);
    NSUInteger ticket = MSHookIvar<NSUInteger>(browser, kControlHidingTicket);
    Weak<> weakBrowser(browser);
    dispatch_after(
        dispatch_time(DISPATCH_TIME_NOW, static_cast<std::int64_t>(kControlsHideDelay * NSEC_PER_SEC)),
        dispatch_get_main_queue(), [weakBrowser, ticket] {
            Ref<> browser = weakBrowser.lock();
            if (!browser || MSHookIvar<NSUInteger>(browser, kControlHidingTicket) != ticket)
                return;
            send<void>(browser, OBJC_SEL("setControlsHidden:animated:permanent:"), true, true, false);
        });
}

void restoreNavigationBar(id browser) {
    ui::setAlpha(navigationBarOf(browser), 1);
}

} // namespace brimolt::components::browser
