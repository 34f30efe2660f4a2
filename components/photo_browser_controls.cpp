// The photo browser's bars (its toolbar and the navigation bar above it): they hide on their
// own a few seconds of device time after the last interaction, come back on a tap, and stay
// while the grid shows, while the browser has no photos, or when asked to stay for good.
#include "components/instance_variables.h"
#include "components/photo_browser_parts.h"
#include "components/ui_calls.h"
#include "dispatch/dispatch.h"

namespace brimolt::components::browser {

using objc::id;
using objc::Ref;
using objc::send;

namespace {

Ref<> navigationBarOf(id browser) {
    return send<Ref<>>(send<Ref<>>(browser, OBJC_SEL("navigationController")), OBJC_SEL("navigationBar"));
}

void showBars(id browser, bool visible) {
    objc::CGFloat alpha = visible ? 1 : 0;
    Ref<> toolbar = objectIvar(browser, kToolbar);
    Ref<> navigationBar = navigationBarOf(browser);
    ui::setAlpha(toolbar, alpha);
    ui::setAlpha(navigationBar, alpha);
}

} // namespace

void cancelControlHiding(id browser) {
    setUnsignedIvar(browser, kControlHidingTicket, unsignedIvar(browser, kControlHidingTicket) + 1);
}

void setControlsHidden(id browser, bool hidden, bool animated, bool permanent) {
    // Bars never hide over the grid or over an empty browser: there would be no way back.
    if (boolIvar(browser, kGridShowing) || numberOfPhotos(browser) == 0)
        hidden = false;
    cancelControlHiding(browser);
    setBoolIvar(browser, kControlsHidden, hidden);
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
    if (boolIvar(browser, kControlsHidden) || boolIvar(browser, kGridShowing) ||
        !boolIvar(browser, kOnScreen))
        return;
    cancelControlHiding(browser);
    objc::NSUInteger ticket = unsignedIvar(browser, kControlHidingTicket);
    objc::Weak<> weakBrowser(browser);
    dispatch_after(
        dispatch_time(DISPATCH_TIME_NOW, static_cast<std::int64_t>(kControlsHideDelay * NSEC_PER_SEC)),
        dispatch_get_main_queue(), [weakBrowser, ticket] {
            Ref<> browser = weakBrowser.lock();
            if (!browser || unsignedIvar(browser, kControlHidingTicket) != ticket)
                return;
            send<void>(browser, OBJC_SEL("setControlsHidden:animated:permanent:"), true, true, false);
        });
}

void restoreNavigationBar(id browser) {
    ui::setAlpha(navigationBarOf(browser), 1);
}

} // namespace brimolt::components::browser
