// The photo browser's toolbar items: the grid button (when the grid is offered), the previous and
// next arrows (when shown) and the share button (when shown), and the title "3 of 7".
#include "common/suite.h"
#include "components/photo_browser_parts.h"

namespace brimolt::components::browser {

namespace {

// Builds a plain-style item whose target is the browser. The action name is registered as a
// selector on each call, so it has to name a method the browser class answers.
Ref<> titledItem(const char* title, id target, const char* action) {
    Ref<> item = alloc("UIBarButtonItem");
    return send<Ref<>>(item, OBJC_SEL("initWithTitle:style:target:action:"), ns::str(title),
                       UIBarButtonItemStylePlain, target, sel_registerName(action));
}

Ref<> systemItem(NSInteger kind, id target, SEL action) {
    Ref<> item = alloc("UIBarButtonItem");
    return send<Ref<>>(item, OBJC_SEL("initWithBarButtonSystemItem:target:action:"), kind, target, action);
}

// Has no target, no action and no title, which is how BRTPhotoToolbar's isSpace tells it apart
// from a button; it then becomes one share of the leftover width.
Ref<> flexibleSpace() {
    return systemItem(UIBarButtonSystemItemFlexibleSpace, nullptr, nullptr);
}

} // namespace

// The browser argument is unused. The mask keeps the toolbar as wide as its superview and pinned
// to the bottom edge.
Ref<> makeToolbar(id, CGRect frame) {
    Ref<> toolbar = ui::makeView("BRTPhotoToolbar", frame);
    ui::setAutoresizingMask(toolbar, UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
    return toolbar;
}

void updateToolbarItems(id browser) {
    Ref<> toolbar = MSHookIvar<id>(browser, kToolbar);
    if (!toolbar)
        return;
    // The first call may ask the data source for the count and build the empty caches.
    NSUInteger count = numberOfPhotos(browser);
    NSUInteger index = MSHookIvar<NSUInteger>(browser, kCurrentIndex);
    bool onGrid = MSHookIvar<BOOL>(browser, kGridShowing);

    Ref<> items = ns::mutableArray();
    // The grid button is only offered while the pager is showing, never over the grid itself.
    if (MSHookIvar<BOOL>(browser, kEnableGrid) && !onGrid) {
        ns::add(items, titledItem(kGridButtonTitle, browser, "showGridFromToolbar:"));
    }
    // This space is always added, so the list is never empty. A list holding only this one space
    // means no button was included.
    ns::add(items, flexibleSpace());
    if (MSHookIvar<BOOL>(browser, kDisplayNavArrows) && !onGrid) {
        Ref<> previous = titledItem(kPreviousButtonTitle, browser, "gotoPreviousPage");
        Ref<> next = titledItem(kNextButtonTitle, browser, "gotoNextPage");
        // For example, at index 0 of 7 Previous is disabled, and at index 6 of 7 Next is disabled
        // because 6 + 1 < 7 is false. With no photos, both are disabled.
        send<void>(previous, OBJC_SEL("setEnabled:"), index > 0);
        send<void>(next, OBJC_SEL("setEnabled:"), index + 1 < count);
        ns::add(items, previous);
        ns::add(items, flexibleSpace());
        ns::add(items, next);
        ns::add(items, flexibleSpace());
    }
    if (MSHookIvar<BOOL>(browser, kDisplayActionButton) && !onGrid) {
        Ref<> share = systemItem(UIBarButtonSystemItemAction, browser, OBJC_SEL("actionButtonPressed:"));
        send<void>(share, OBJC_SEL("setTitle:"), ns::str(kShareButtonTitle));
        // Sharing is disabled when the data source reports no photos.
        send<void>(share, OBJC_SEL("setEnabled:"), count > 0);
        ns::add(items, share);
    }
    send<void>(toolbar, OBJC_SEL("setItems:"), items);
    // Over the grid, or with nothing to offer, the toolbar steps aside.
    ui::setHidden(toolbar, ns::count(items) <= 1);
}

// On the grid the title is a count, such as "1 photo", "7 photos" or "0 photos". On the pager it
// is the one-based position: index 2 of 7 gives "3 of 7". On the pager with no photos the title is
// nil.
void updateTitleAndToolbar(id browser) {
    NSUInteger count = numberOfPhotos(browser);
    Ref<> title;
    if (MSHookIvar<BOOL>(browser, kGridShowing))
        title = count == 1 ? ns::str("1 photo") : ns::format("%lu photos", static_cast<unsigned long>(count));
    else if (count > 0)
        title = ns::format("%lu of %lu",
                           static_cast<unsigned long>(MSHookIvar<NSUInteger>(browser, kCurrentIndex) + 1),
                           static_cast<unsigned long>(count));
    send<void>(browser, OBJC_SEL("setTitle:"), title);
    updateToolbarItems(browser);
}

} // namespace brimolt::components::browser
