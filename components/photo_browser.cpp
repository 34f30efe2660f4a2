/*
 * Defines BRTPhotoBrowser, a view controller that shows one photo at a time in a page view, with a
 * thumbnail grid laid over it and a toolbar, after defining the classes it builds on. Its state
 * lives in instance variables named by keys from the shared browser parts (flags, the current
 * index, the photo count, the views), which the helpers here and in the other browser files read
 * and write directly. The page is redrawn only through displayCurrentPage, and callers that change
 * the index or the data clear kPageUpToDate first. viewDidLoad builds the views, viewWillAppear:
 * marks the browser on screen and may open the grid once, and layout keeps the grid and toolbar
 * clear of the screen's bars.
 */
#include "components/photo_browser.h"

#include "common/suite.h"
#include "components/photo.h"
#include "components/photo_browser_parts.h"
#include "components/photo_grid_view.h"
#include "components/photo_page_view.h"
#include "components/photo_toolbar.h"

#include <algorithm>
#include <optional>

namespace brimolt::components {

using namespace browser;

namespace {

constexpr const char* kClassName = "BRTPhotoBrowser";
constexpr CGFloat kToolbarHeight = 44;

bool viewLoaded(id browser) {
    return send<BOOL>(browser, OBJC_SEL("isViewLoaded"));
}

// Before the photo count is known the index passes unchanged; after that it stays within the
// photos, and an empty browser gets 0. For example, with 5 photos, index 9 becomes 4.
NSUInteger clampedIndex(id browser, NSUInteger index) {
    if (!MSHookIvar<BOOL>(browser, kPhotoCountKnown))
        return index;
    NSUInteger count = MSHookIvar<NSUInteger>(browser, kPhotoCount);
    return count == 0 ? 0 : std::min(index, count - 1);
}

void addRecognizer(id view, const char* className, id target, SEL action, NSUInteger direction = 0) {
    Ref<> recognizer = alloc(className);
    recognizer = send<Ref<>>(recognizer, OBJC_SEL("initWithTarget:action:"), target, action);
    // A direction of 0 keeps the recognizer's default; only the swipes pass one.
    if (direction)
        send<void>(recognizer, OBJC_SEL("setDirection:"), direction);
    send<void>(view, OBJC_SEL("addGestureRecognizer:"), recognizer);
}

// The views: the pager (one page, tapped to show or hide the bars, swiped to turn pages), the
// grid over it (hidden until shown) and the toolbar at the bottom.
void buildViews(id browser) {
    Ref<> view = send<Ref<>>(browser, OBJC_SEL("view"));
    ui::setBackgroundColor(view, ui::namedColor("blackColor"));
    CGRect bounds = ui::boundsOf(view);

    Ref<> paging = ui::makeView("UIView", bounds);
    ui::setAutoresizingMask(paging, UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    // Clipping keeps the page view, zoomed or not, inside the pager's bounds.
    ui::setClipsToBounds(paging, true);
    ui::addSubview(view, paging);
    MSHookIvar<id>(browser, kPagingView) = paging;
    Ref<> page = ui::makeView("BRTPhotoPageView", ui::boundsOf(paging));
    // The page view takes the zoom setting at creation; later changes reach it through
    // setZoomPhotosToFill: and displayCurrentPage.
    send<void>(page, OBJC_SEL("setZoomPhotosToFill:"), MSHookIvar<BOOL>(browser, kZoomPhotosToFill));
    ui::addSubview(paging, page);
    MSHookIvar<id>(browser, kPageView) = page;
    addRecognizer(paging, "UITapGestureRecognizer", browser, OBJC_SEL("pagerTapped:"));
    // A leftward swipe turns to the next page and a rightward swipe to the previous one.
    addRecognizer(paging, "UISwipeGestureRecognizer", browser, OBJC_SEL("gotoNextPage"),
                  UISwipeGestureRecognizerDirectionLeft);
    addRecognizer(paging, "UISwipeGestureRecognizer", browser, OBJC_SEL("gotoPreviousPage"),
                  UISwipeGestureRecognizerDirectionRight);

    Ref<> grid = ui::makeView("BRTPhotoGridView", bounds);
    send<void>(grid, OBJC_SEL("setBrowser:"), browser);
    // This follows kGridShowing as it stands when the view loads; showGrid loads the view before
    // it sets that flag, then unhides the grid itself.
    ui::setHidden(grid, !MSHookIvar<BOOL>(browser, kGridShowing));
    ui::addSubview(view, grid);
    MSHookIvar<id>(browser, kGridView) = grid;

    // The toolbar starts on the bottom 44 points: in a 480-point-high view its top is at 436.
    // layOutGridAndToolbar later moves it above a tab bar.
    Ref<> toolbar = makeToolbar(
        browser, CGRectMake(0, bounds.size.height - kToolbarHeight, bounds.size.width, kToolbarHeight));
    ui::addSubview(view, toolbar);
    MSHookIvar<id>(browser, kToolbar) = toolbar;
    // The title and toolbar items are filled in at once, before any page has been shown.
    updateTitleAndToolbar(browser);
}

// The part of a view that a bar of the screen does not cover: the navigation bar above and a
// tab bar below, where the view reaches under them.
CGRect uncoveredArea(id browser, id view) {
    CGRect area = ui::boundsOf(view);
    Ref<> window = send<Ref<>>(view, OBJC_SEL("window"));
    // A view outside a window has no bar over it, so its whole bounds count.
    if (!window)
        return area;
    // This answers the bar's bounds in the view's coordinates, or nothing when the bar is nil,
    // hidden or in another window. A missing navigation or tab bar controller yields a nil bar,
    // because a message to nil answers nil.
    auto covered = [&](id bar) -> std::optional<CGRect> {
        if (!bar || ui::isHidden(bar) || send<Ref<>>(bar, OBJC_SEL("window")).get() != window.get())
            return std::nullopt;
        return send<CGRect>(view, OBJC_SEL("convertRect:fromView:"), ui::boundsOf(bar), bar);
    };
    CGFloat top = area.origin.y, bottom = area.origin.y + area.size.height;
    // Which half a bar's centre lies in decides whether it trims the top or the bottom. With a
    // view from 0 to 800 (middle 400), a navigation bar at 20 of height 44 (centre 42) moves the
    // top to 64. A tab bar at 751 of height 49 (centre 775.5) moves the bottom to 751, leaving a
    // height of 687.
    CGFloat middle = (top + bottom) / 2;
    // A bar in the upper half covers the view down to its lower edge (the status bar above it
    // included); one in the lower half covers it from its upper edge down.
    Ref<> navigationBar =
        send<Ref<>>(send<Ref<>>(browser, OBJC_SEL("navigationController")), OBJC_SEL("navigationBar"));
    if (auto bar = covered(navigationBar); bar && bar->origin.y + bar->size.height / 2 < middle)
        top = std::max(top, bar->origin.y + bar->size.height);
    Ref<> tabBar = send<Ref<>>(send<Ref<>>(browser, OBJC_SEL("tabBarController")), OBJC_SEL("tabBar"));
    if (auto bar = covered(tabBar); bar && bar->origin.y + bar->size.height / 2 > middle)
        bottom = std::min(bottom, bar->origin.y);
    // If the two bars overlap, the area collapses to zero height instead of a negative one.
    if (bottom < top)
        bottom = top;
    return CGRectMake(area.origin.x, top, area.size.width, bottom - top);
}

// The grid and the toolbar keep clear of the screen's bars; the pager shows under them.
void layOutGridAndToolbar(id browser) {
    // Before the view loads there are no grid or toolbar views to place.
    if (!viewLoaded(browser))
        return;
    CGRect area = uncoveredArea(browser, send<Ref<>>(browser, OBJC_SEL("view")));
    Ref<> grid = MSHookIvar<id>(browser, kGridView);
    // Frames are written only when they differ, so this can run on every layout pass without
    // rewriting unchanged frames.
    if (ui::frameOf(grid) != area)
        ui::setFrame(grid, area);
    // The toolbar sits on the bottom of the uncovered area: for an area from 64 to 751 its top is
    // at 707.
    CGRect toolbar = CGRectMake(area.origin.x, area.origin.y + area.size.height - kToolbarHeight,
                                area.size.width, kToolbarHeight);
    if (ui::frameOf(MSHookIvar<id>(browser, kToolbar)) != toolbar)
        ui::setFrame(MSHookIvar<id>(browser, kToolbar), toolbar);
}

void showGrid(id browser, bool animated) {
    // This does nothing while the grid is disabled or already showing.
    if (!MSHookIvar<BOOL>(browser, kEnableGrid) || MSHookIvar<BOOL>(browser, kGridShowing))
        return;
    send<Ref<>>(browser, OBJC_SEL("view")); // loads the views
    MSHookIvar<BOOL>(browser, kGridShowing) = true;
    // The page is marked stale so that hiding the grid redraws it; displayCurrentPage leaves the
    // page alone while the grid shows.
    MSHookIvar<BOOL>(browser, kPageUpToDate) = false;
    layOutGridAndToolbar(browser);
    Ref<> grid = MSHookIvar<id>(browser, kGridView);
    ui::setHidden(grid, false);
    send<void>(grid, OBJC_SEL("reloadData"));
    // The bars stay for good while the grid shows, and setControlsHidden would force them visible
    // there anyway.
    setControlsHidden(browser, false, animated, true);
    updateTitleAndToolbar(browser);
}

void hideGrid(id browser) {
    if (!MSHookIvar<BOOL>(browser, kGridShowing))
        return;
    MSHookIvar<BOOL>(browser, kGridShowing) = false;
    ui::setHidden(MSHookIvar<id>(browser, kGridView), true);
    // kPageUpToDate was cleared when the grid opened, so this redraws the page at the index the
    // grid may have changed.
    displayCurrentPage(browser);
    hideControlsAfterDelay(browser);
}

void goToPage(id browser, NSUInteger index) {
    // The setter message clamps the index and redraws the page. The countdown then restarts, so
    // the bars fade again after the page turn.
    send<void>(browser, OBJC_SEL("setCurrentPhotoIndex:"), index);
    hideControlsAfterDelay(browser);
}

} // namespace

namespace browser {

void displayCurrentPage(id browser) {
    if (!viewLoaded(browser))
        return;
    // The page is left as it is while off screen, under the grid or already current; only the
    // title and toolbar are refreshed, and the page is drawn on a later call once these flags
    // allow it.
    if (!MSHookIvar<BOOL>(browser, kOnScreen) || MSHookIvar<BOOL>(browser, kGridShowing) ||
        MSHookIvar<BOOL>(browser, kPageUpToDate)) {
        updateTitleAndToolbar(browser);
        return;
    }
    NSUInteger count = numberOfPhotos(browser);
    // The index is clamped again and written back, since the count may have changed since it was
    // set.
    NSUInteger index = clampedIndex(browser, MSHookIvar<NSUInteger>(browser, kCurrentIndex));
    MSHookIvar<NSUInteger>(browser, kCurrentIndex) = index;
    Ref<> page = MSHookIvar<id>(browser, kPageView);
    send<void>(page, OBJC_SEL("setZoomPhotosToFill:"), MSHookIvar<BOOL>(browser, kZoomPhotosToFill));
    // An empty browser gets a nil photo, which clears the page.
    send<void>(page, OBJC_SEL("setPhoto:"), count ? photoAtIndex(browser, index) : nullptr);
    MSHookIvar<BOOL>(browser, kPageUpToDate) = true;
    updateTitleAndToolbar(browser);
    // The delegate hears of a display only when a photo was actually shown.
    if (count)
        tellDidDisplay(browser, index);
}

} // namespace browser

namespace {

void defineBrowserClass(Runtime& rt, ShareAction shareAction) {
    ClassBuilder b(rt, kClassName, "UIViewController");
    Class cls = b.cls();
    // The delegate is held weakly: the browser does not keep its data source alive.
    b.ivar(kDelegate, "@", IvarOwnership::Weak);
    // These flags start as NO in the zero-filled instance; initWithDelegate: turns three of them
    // on.
    for (const char* flag :
         {kDisplayActionButton, kDisplayNavArrows, kZoomPhotosToFill, kEnableGrid, kStartOnGrid,
          kPhotoCountKnown, kGridShowing, kOnScreen, kPageUpToDate, kStartedOnGrid, kControlsHidden})
        b.ivar<BOOL>(flag);
    for (const char* number : {kCurrentIndex, kPhotoCount, kControlHidingTicket})
        b.ivar<NSUInteger>(number);
    for (const char* object : {kPhotos, kThumbPhotos, kPagingView, kPageView, kGridView, kToolbar,
                               kActivityViewController, kRequestAct})
        b.ivar(object);

    // ---- making ---------------------------------------------------------------------------
    b.method("initWithDelegate:", [cls](id self, SEL, id delegate) -> Ref<> {
        Ref<> browser = sendSuper<Ref<>>(cls, self, OBJC_SEL("init"));
        // If the superclass's init answers nil, nil is returned without touching any ivar.
        if (!browser)
            return browser;
        MSHookIvar<id>(browser, kDelegate) = delegate;
        MSHookIvar<BOOL>(browser, kDisplayActionButton) = true;
        MSHookIvar<BOOL>(browser, kZoomPhotosToFill) = true;
        MSHookIvar<BOOL>(browser, kEnableGrid) = true;
        return browser;
    });
    b.method("delegate", [](id self, SEL) -> Ref<> { return MSHookIvar<id>(self, kDelegate); });
    b.method("setDelegate:", [](id self, SEL, id delegate) { MSHookIvar<id>(self, kDelegate) = delegate; });

    // ---- settings -------------------------------------------------------------------------
    b.method("displayActionButton",
             [](id self, SEL) -> BOOL { return MSHookIvar<BOOL>(self, kDisplayActionButton); });
    b.method("setDisplayActionButton:", [](id self, SEL, BOOL on) {
        MSHookIvar<BOOL>(self, kDisplayActionButton) = on;
        // The toolbar items are rebuilt at once so the button appears or goes away immediately.
        updateToolbarItems(self);
    });
    b.method("displayNavArrows",
             [](id self, SEL) -> BOOL { return MSHookIvar<BOOL>(self, kDisplayNavArrows); });
    b.method("setDisplayNavArrows:", [](id self, SEL, BOOL on) {
        MSHookIvar<BOOL>(self, kDisplayNavArrows) = on;
        updateToolbarItems(self);
    });
    b.method("zoomPhotosToFill",
             [](id self, SEL) -> BOOL { return MSHookIvar<BOOL>(self, kZoomPhotosToFill); });
    b.method("setZoomPhotosToFill:", [](id self, SEL, BOOL on) {
        MSHookIvar<BOOL>(self, kZoomPhotosToFill) = on;
        // Before the view loads, the page view is nil and the message does nothing; buildViews
        // passes the setting on later.
        send<void>(MSHookIvar<id>(self, kPageView), OBJC_SEL("setZoomPhotosToFill:"), on);
    });
    b.method("enableGrid", [](id self, SEL) -> BOOL { return MSHookIvar<BOOL>(self, kEnableGrid); });
    b.method("setEnableGrid:", [](id self, SEL, BOOL on) {
        MSHookIvar<BOOL>(self, kEnableGrid) = on;
        updateToolbarItems(self);
    });
    b.method("startOnGrid", [](id self, SEL) -> BOOL { return MSHookIvar<BOOL>(self, kStartOnGrid); });
    // This is read only on the first viewWillAppear:, so setting it later has no effect.
    b.method("setStartOnGrid:", [](id self, SEL, BOOL on) { MSHookIvar<BOOL>(self, kStartOnGrid) = on; });

    // ---- photos ---------------------------------------------------------------------------
    b.method("currentIndex",
             [](id self, SEL) -> NSUInteger { return MSHookIvar<NSUInteger>(self, kCurrentIndex); });
    // This is the same value as currentIndex, under a second name.
    b.method("currentPhotoIndex",
             [](id self, SEL) -> NSUInteger { return MSHookIvar<NSUInteger>(self, kCurrentIndex); });
    b.method("setCurrentPhotoIndex:", [](id self, SEL, NSUInteger index) {
        index = clampedIndex(self, index);
        // Only a real change marks the page stale; setting the same index still refreshes the
        // title through displayCurrentPage. With 3 photos, asking for 7 gives 2.
        if (index != MSHookIvar<NSUInteger>(self, kCurrentIndex)) {
            MSHookIvar<NSUInteger>(self, kCurrentIndex) = index;
            MSHookIvar<BOOL>(self, kPageUpToDate) = false;
        }
        displayCurrentPage(self);
    });
    b.method("numberOfPhotos", [](id self, SEL) -> NSUInteger { return numberOfPhotos(self); });
    b.method("photoAtIndex:", [](id self, SEL, NSUInteger index) { return photoAtIndex(self, index); });
    b.method("thumbPhotoAtIndex:",
             [](id self, SEL, NSUInteger index) { return thumbPhotoAtIndex(self, index); });
    b.method("reloadData", [](id self, SEL) {
        forgetPhotosAndRecount(self);
        // The clamp runs after the recount, so the index fits the new data.
        MSHookIvar<NSUInteger>(self, kCurrentIndex) =
            clampedIndex(self, MSHookIvar<NSUInteger>(self, kCurrentIndex));
        MSHookIvar<BOOL>(self, kPageUpToDate) = false;
        // The state above is updated even before the view loads; the views pick it up when they
        // are built.
        if (!viewLoaded(self))
            return;
        if (MSHookIvar<BOOL>(self, kGridShowing))
            send<void>(MSHookIvar<id>(self, kGridView), OBJC_SEL("reloadData"));
        displayCurrentPage(self);
        // An empty browser keeps its bars for good, since tapping through to another photo is
        // impossible.
        if (numberOfPhotos(self) == 0)
            setControlsHidden(self, false, false, true);
    });

    // ---- pager and grid -------------------------------------------------------------------
    b.method("gotoPreviousPage", [](id self, SEL) {
        NSUInteger index = MSHookIvar<NSUInteger>(self, kCurrentIndex);
        // On the first page this does nothing.
        if (index > 0)
            goToPage(self, index - 1);
    });
    b.method("gotoNextPage", [](id self, SEL) {
        NSUInteger index = MSHookIvar<NSUInteger>(self, kCurrentIndex);
        // On the last page this does nothing: with 3 photos at index 2, 3 < 3 fails.
        if (index + 1 < numberOfPhotos(self))
            goToPage(self, index + 1);
    });
    b.method("pagerTapped:", [](id self, SEL, id) {
        // A tap toggles the bars, and the change is not permanent, so bars shown this way fade
        // again after the delay.
        send<void>(self, OBJC_SEL("setControlsHidden:animated:permanent:"),
                   !MSHookIvar<BOOL>(self, kControlsHidden), true, false);
    });
    b.method("showGrid:", [](id self, SEL, BOOL animated) { showGrid(self, animated); });
    // The toolbar button's variant always animates.
    b.method("showGridFromToolbar:", [](id self, SEL, id) { showGrid(self, true); });
    b.method("hideGrid", [](id self, SEL) { hideGrid(self); });
    b.method("isShowingGrid", [](id self, SEL) -> BOOL { return MSHookIvar<BOOL>(self, kGridShowing); });
    b.method("pageView", [](id self, SEL) -> Ref<> { return MSHookIvar<id>(self, kPageView); });
    b.method("gridView", [](id self, SEL) -> Ref<> { return MSHookIvar<id>(self, kGridView); });
    b.method("toolbar", [](id self, SEL) -> Ref<> { return MSHookIvar<id>(self, kToolbar); });

    // ---- bars -----------------------------------------------------------------------------
    b.method("setControlsHidden:animated:permanent:",
             [](id self, SEL, BOOL hidden, BOOL animated, BOOL permanent) {
                 setControlsHidden(self, hidden, animated, permanent);
             });
    b.method("cancelControlHiding", [](id self, SEL) { cancelControlHiding(self); });
    b.method("hideControlsAfterDelay", [](id self, SEL) { hideControlsAfterDelay(self); });
    b.method("areControlsHidden",
             [](id self, SEL) -> BOOL { return MSHookIvar<BOOL>(self, kControlsHidden); });

    // ---- share sheet ----------------------------------------------------------------------
    b.method("activityViewController",
             [](id self, SEL) -> Ref<> { return MSHookIvar<id>(self, kActivityViewController); });
    b.method("setActivityViewController:",
             [](id self, SEL, id sheet) { MSHookIvar<id>(self, kActivityViewController) = sheet; });
    b.method("requestAct", [](id self, SEL) -> Ref<> { return MSHookIvar<id>(self, kRequestAct); });
    b.method("setRequestAct:",
             [](id self, SEL, id activity) { MSHookIvar<id>(self, kRequestAct) = activity; });

    // ---- appearance -----------------------------------------------------------------------
    b.method("viewDidLoad", [cls](id self, SEL cmd) {
        sendSuper<void>(cls, self, cmd);
        // The views are built after the superclass's viewDidLoad has run.
        buildViews(self);
    });
    b.method("viewWillAppear:", [cls](id self, SEL cmd, BOOL animated) {
        sendSuper<void>(cls, self, cmd, animated);
        // The on-screen flag is set before displayCurrentPage below, which draws nothing while the
        // flag is clear.
        MSHookIvar<BOOL>(self, kOnScreen) = true;
        layOutGridAndToolbar(self);
        // Start-on-grid applies on the first appearance only; later appearances keep whatever grid
        // state was left.
        if (!MSHookIvar<BOOL>(self, kStartedOnGrid)) {
            MSHookIvar<BOOL>(self, kStartedOnGrid) = true;
            if (MSHookIvar<BOOL>(self, kStartOnGrid))
                showGrid(self, false);
        }
        // The bars show for good on appearing; viewDidAppear: then starts the hiding countdown.
        setControlsHidden(self, false, false, true);
        displayCurrentPage(self);
    });
    b.method("viewDidLayoutSubviews", [cls](id self, SEL cmd) {
        sendSuper<void>(cls, self, cmd);
        layOutGridAndToolbar(self);
    });
    b.method("viewDidAppear:", [cls](id self, SEL cmd, BOOL animated) {
        sendSuper<void>(cls, self, cmd, animated);
        hideControlsAfterDelay(self);
    });
    b.method("viewWillDisappear:", [cls](id self, SEL cmd, BOOL animated) {
        // Clearing the on-screen flag stops new countdowns, and the ticket bump cancels a pending
        // one.
        MSHookIvar<BOOL>(self, kOnScreen) = false;
        cancelControlHiding(self);
        // The navigation bar belongs to the navigation controller and is shared with the screens
        // it goes back to, so its alpha is put back before leaving.
        restoreNavigationBar(self);
        sendSuper<void>(cls, self, cmd, animated);
    });

    // The share button's action is the suite's own.
    if (shareAction)
        class_addMethod(cls, OBJC_SEL("actionButtonPressed:"), shareAction, "v@:@");
    b.build();
}

} // namespace

void definePhotoBrowser(ShareAction shareAction) {
    // Runtime::require is called before any of the classes is defined.
    Runtime& rt = Runtime::require();
    definePhotoClass(rt);
    definePhotoPageViewClass(rt);
    definePhotoGridClasses(rt);
    definePhotoToolbarClass(rt);
    // The browser class is defined once per runtime; a later call with another share action leaves
    // the first one in place.
    if (!rt.getClass(kClassName))
        defineBrowserClass(rt, shareAction);
}

} // namespace brimolt::components
