/*
 * Backs the UIActionSheet runtime class with the native UIActionSheetObject. The initializer and
 * addButtonWithTitle: append titles through addTitle, whose answer is the button index. The show
 * methods choose either show, which adds a dimmed overlay to a host view with the sheet at its
 * bottom, or, on a pad, showInPopover. Each of these sets exactly one of the overlay and popover
 * fields, and isVisible, the show guards and dismiss all test those two fields. Button taps and
 * taps outside the popover go through tellDelegate and then dismiss, which empties both fields
 * before the delegate hears that the sheet is gone.
 */
#include "uikit/ui_action_sheet.h"

#include "foundation/ns.h"
#include "uikit/process_link.h"
#include "uikit/ui_color.h"
#include "uikit/ui_popover_controller.h"
#include "uikit/ui_screen.h"
#include "uikit/uikit_state.h"
#include "uikit/uikit_support.h"

namespace uikit {

namespace {

// Each row, whether title or button, takes this much height; the control inside is 6 points
// shorter, which leaves the gap between rows.
constexpr double kRowHeight = 50;
// Fixed width of the sheet in a popover, used both for the layout and for the popover's content
// size.
constexpr double kPopoverWidth = 320;

// Stores a copy of the title and answers its index, which is the count before the push: the third
// title added answers 2.
objc::NSInteger addTitle(UIActionSheetObject* self, id title) {
    self->buttonTitles.push_back(copyOf(title));
    return static_cast<objc::NSInteger>(self->buttonTitles.size() - 1);
}

// The weak delegate is locked into a strong reference, so it stays alive during the send; the
// callback is skipped when the delegate is gone or does not respond.
void tellDelegate(UIActionSheetObject* self, SEL callback, objc::NSInteger index) {
    Ref<> delegate = self->delegate.lock();
    if (delegate && objc::objc_responds(delegate, callback))
        objc::send<void>(delegate, callback, self, index);
}

// A sheet in neither an overlay nor a popover is not shown, so a second dismiss does nothing and
// the delegate hears each dismissal only once.
void dismiss(UIActionSheetObject* self, objc::NSInteger index) {
    if (!self->overlay && !self->popover)
        return;
    // The overlay holds the sheet while it is shown, so this reference keeps self alive once the
    // overlay is released below.
    Ref<> keep(self);
    tellDelegate(self, OBJC_SEL("actionSheet:willDismissWithButtonIndex:"), index);
    // Both fields are moved out before any view is removed, so isVisible already answers NO and a
    // re-entrant dismiss returns early; the locals keep the objects until the call ends.
    Ref<> overlay = std::move(self->overlay);
    Ref<> popover = std::move(self->popover);
    objc::send<void>(self, OBJC_SEL("removeFromSuperview"));
    if (overlay)
        objc::send<void>(overlay, OBJC_SEL("removeFromSuperview"));
    if (popover)
        objc::send<void>(popover, OBJC_SEL("dismissPopoverAnimated:"), true);
    // The did-dismiss callback comes only after both containers are gone, so the delegate sees the
    // sheet as no longer visible.
    tellDelegate(self, OBJC_SEL("actionSheet:didDismissWithButtonIndex:"), index);
}

// Lays the sheet out `width` wide, a row each for its title and its buttons (all but the cancel
// button unless `withCancel`); answers its height.
double layoutRows(UIActionSheetObject* self, double width, bool withCancel) {
    self->backgroundColor = makeColor(0.97, 0.97, 0.97, 1);
    // Iterates over a copy, because removeFromSuperview changes self->subviews while the loop
    // runs; each layout starts over, so showing the same sheet twice does not stack its rows.
    for (const Ref<>& v : std::vector<Ref<>>(self->subviews))
        objc::send<void>(v, OBJC_SEL("removeFromSuperview"));
    // 8-point top margin; with a title and three buttons the height answered is 8 + 4 × 50 + 8 =
    // 216.
    double y = 8;
    if (self->title) {
        Ref<> label = allocInitWithFrame("UILabel", CGRect{{8, y}, {width - 16, kRowHeight - 6}});
        objc::send<void>(label, OBJC_SEL("setText:"), self->title.get());
        objc::send<void>(self, OBJC_SEL("addSubview:"), label.get());
        y += kRowHeight;
    }
    for (std::size_t i = 0; i < self->buttonTitles.size(); ++i) {
        // Without the cancel row, the other buttons keep their own index as their tag: with three
        // titles and cancel at 2, only tags 0 and 1 are laid out.
        if (!withCancel && static_cast<objc::NSInteger>(i) == self->cancelButtonIndex)
            continue;
        Ref<> button = allocInitWithFrame("UIButton", CGRect{{8, y}, {width - 16, kRowHeight - 6}});
        objc::send<void>(button, OBJC_SEL("setTitle:forState:"), self->buttonTitles[i].get(),
                         UIControlStateNormal);
        // The destructive button gets its own title color; every other button shares one.
        bool destructive = static_cast<objc::NSInteger>(i) == self->destructiveButtonIndex;
        objc::send<void>(button, OBJC_SEL("setTitleColor:forState:"),
                         (destructive ? makeColor(1, 0.23, 0.19, 1) : makeColor(0, 0.48, 1, 1)).get(),
                         UIControlStateNormal);
        // The tag carries the button index back to _sheetButtonTapped:.
        asView(button.get())->tag = static_cast<objc::NSInteger>(i);
        objc::send<void>(button, OBJC_SEL("addTarget:action:forControlEvents:"), self,
                         OBJC_SEL("_sheetButtonTapped:"), UIControlEventTouchUpInside);
        objc::send<void>(self, OBJC_SEL("addSubview:"), button.get());
        y += kRowHeight;
    }
    return y + 8;
}

// Does nothing when the sheet is already shown or the host is not a view; otherwise the overlay
// fills the host's bounds, and the sheet, laid out with every button including cancel, sits flush
// with the overlay's bottom edge.
void show(UIActionSheetObject* self, id view) {
    if (self->overlay || self->popover || !asView(view))
        return;
    CGRect bounds = asView(view)->bounds();
    Ref<> overlay = allocInitWithFrame("UIView", bounds);
    asView(overlay.get())->backgroundColor = makeColor(0, 0, 0, 0.4);
    // For a 320×480 host and a height of 216, the sheet's frame starts at (0, 264) and is 320×216.
    double height = layoutRows(self, bounds.size.width, true);
    objc::send<void>(self, OBJC_SEL("setFrame:"),
                     CGRect{{0, bounds.size.height - height}, {bounds.size.width, height}});
    objc::send<void>(overlay, OBJC_SEL("addSubview:"), self);
    objc::send<void>(view, OBJC_SEL("addSubview:"), overlay.get());
    // Recorded last, once the views are in place; this makes isVisible answer YES and blocks a
    // second show.
    self->overlay = overlay;
}

// On a pad, a sheet shown from a rectangle or a bar button item comes up in a popover anchored
// there, without its cancel button: a tap outside the popover stands for it.
void showInPopover(UIActionSheetObject* self, UIViewObject* anchorView, CGRect rect) {
    if (self->overlay || self->popover)
        return;
    // An anchor that is null or has no window raises a runtime crash instead of presenting.
    if (!anchorView || !anchorView->window())
        throw objc::Crash("Popovers cannot be presented from a view which does not have a window.");
    // Laid out without the cancel row at the fixed popover width; the sheet's frame and the
    // popover's content size both use the height answered.
    double height = layoutRows(self, kPopoverWidth, false);
    objc::send<void>(self, OBJC_SEL("setFrame:"), CGRect{{0, 0}, {kPopoverWidth, height}});
    Ref<> host = allocInit("_UIActionSheetHostingController");
    objc::send<void>(host, OBJC_SEL("setView:"), self);
    Ref<> popover = objc::send<Ref<>>(objc::send<Ref<>>(classNamed("UIPopoverController"), OBJC_SEL("alloc")),
                                      OBJC_SEL("initWithContentViewController:"), host.get());
    // The sheet is the popover's delegate, so a tap outside reaches
    // popoverControllerShouldDismissPopover: below.
    objc::send<void>(popover, OBJC_SEL("setDelegate:"), self);
    objc::send<void>(popover, OBJC_SEL("setPopoverContentSize:"), CGSize{kPopoverWidth, height});
    // Set before presenting, so isVisible is already YES and the delegate method can recognise
    // this popover.
    self->popover = popover;
    objc::send<void>(popover, OBJC_SEL("presentPopoverFromRect:inView:permittedArrowDirections:animated:"),
                     rect, anchorView, UIPopoverArrowDirectionAny, true);
}

// The choice of popover presentation follows the simulated device profile's idiom.
bool isPad() {
    return currentProfile().idiom == sim::Idiom::Pad;
}

// Answers nil when there is no process state or no key window, and the forms that use it pass that
// nil on to show.
Ref<> keyWindow() {
    UIKitState* state = processState();
    return state ? state->keyWindow.lock() : nullptr;
}

} // namespace

// Registers UIActionSheet as a UIView subclass whose instances carry UIActionSheetObject state,
// mapping each selector to a lambda over that state.
void installActionSheetClass(Runtime& rt) {
    ClassBuilder b(rt, "UIActionSheet", "UIView");
    b.native<UIActionSheetObject>();
    // The platform's list of other titles ends with nil; the runtime method takes the first one
    // (more are added with addButtonWithTitle:).
    b.method("initWithTitle:delegate:cancelButtonTitle:destructiveButtonTitle:otherButtonTitles:",
             [](UIActionSheetObject* self, SEL, id title, id delegate, id cancel, id destructive, id other) {
                 Ref<> me = objc::send<Ref<>>(self, OBJC_SEL("initWithFrame:"), CGRectZero);
                 self->title = copyOf(title);
                 self->delegate = delegate;
                 // The order of these three pushes fixes the indexes: with all three titles given,
                 // destructive is 0, other is 1 and cancel is 2; with only a cancel title, cancel
                 // is 0.
                 if (destructive)
                     self->destructiveButtonIndex = addTitle(self, destructive);
                 if (other)
                     addTitle(self, other);
                 if (cancel)
                     self->cancelButtonIndex = addTitle(self, cancel);
                 return me;
             });
    b.method("title", [](UIActionSheetObject* self, SEL) { return self->title; });
    b.method("setTitle:", [](UIActionSheetObject* self, SEL, id t) { self->title = copyOf(t); });
    b.method("delegate", [](UIActionSheetObject* self, SEL) { return self->delegate.lock(); });
    b.method("setDelegate:", [](UIActionSheetObject* self, SEL, id d) { self->delegate = d; });
    // Titles added later come after any cancel button the initializer added, so the cancel index
    // is not necessarily the last one.
    b.method("addButtonWithTitle:", [](UIActionSheetObject* self, SEL, id title) -> objc::NSInteger {
        return addTitle(self, title);
    });
    b.method("numberOfButtons", [](UIActionSheetObject* self, SEL) -> objc::NSInteger {
        return static_cast<objc::NSInteger>(self->buttonTitles.size());
    });
    // An out-of-range index, negative included, answers nil.
    b.method("buttonTitleAtIndex:", [](UIActionSheetObject* self, SEL, objc::NSInteger i) -> Ref<> {
        if (i < 0 || i >= static_cast<objc::NSInteger>(self->buttonTitles.size()))
            return nullptr;
        return self->buttonTitles[static_cast<std::size_t>(i)];
    });
    b.method("cancelButtonIndex",
             [](UIActionSheetObject* self, SEL) -> objc::NSInteger { return self->cancelButtonIndex; });
    // The setters accept any value; an index that matches no title marks no button as cancel or
    // destructive in the layout.
    b.method("setCancelButtonIndex:",
             [](UIActionSheetObject* self, SEL, objc::NSInteger i) { self->cancelButtonIndex = i; });
    b.method("destructiveButtonIndex",
             [](UIActionSheetObject* self, SEL) -> objc::NSInteger { return self->destructiveButtonIndex; });
    b.method("setDestructiveButtonIndex:",
             [](UIActionSheetObject* self, SEL, objc::NSInteger i) { self->destructiveButtonIndex = i; });
    b.method("isVisible", [](UIActionSheetObject* self, SEL) -> BOOL {
        return self->overlay != nullptr || self->popover != nullptr;
    });
    b.method("showInView:", [](UIActionSheetObject* self, SEL, id view) { show(self, view); });
    // The animated flag is ignored. On a phone the rectangle is ignored and the sheet goes into
    // the given view.
    b.method("showFromRect:inView:animated:", [](UIActionSheetObject* self, SEL, CGRect rect, id view, BOOL) {
        if (isPad())
            showInPopover(self, asView(view), rect);
        else
            show(self, view);
    });
    b.method("showFromBarButtonItem:animated:", [](UIActionSheetObject* self, SEL, id item, BOOL) {
        // On a phone the sheet goes into the key window, like the toolbar and tab bar forms.
        if (!isPad())
            return show(self, keyWindow().get());
        UIViewObject* anchor = viewOfBarButtonItem(item);
        // A missing item view passes null on, which makes showInPopover crash; otherwise the
        // popover points at the whole bounds of the item's view.
        showInPopover(self, anchor, anchor ? anchor->bounds() : CGRect{});
    });
    // The toolbar and tab bar arguments are ignored; the sheet fills the bottom of the key window.
    b.method("showFromToolbar:", [](UIActionSheetObject* self, SEL, id) { show(self, keyWindow().get()); });
    b.method("showFromTabBar:", [](UIActionSheetObject* self, SEL, id) { show(self, keyWindow().get()); });
    // Sends only the two dismissal callbacks, with no click, and ignores the animated flag.
    b.method("dismissWithClickedButtonIndex:animated:",
             [](UIActionSheetObject* self, SEL, objc::NSInteger index, BOOL) { dismiss(self, index); });
    // A tap outside the sheet's popover: the cancel button's click, then the sheet goes by itself
    // (so the popover, kept up here, tells no more).
    b.method(
        "popoverControllerShouldDismissPopover:", [](UIActionSheetObject* self, SEL, id popover) -> BOOL {
            // Any popover other than the one showing this sheet is allowed to close.
            if (!popover || popover != self->popover.get())
                return YES;
            Ref<> keep(self);
            tellDelegate(self, OBJC_SEL("actionSheet:clickedButtonAtIndex:"), self->cancelButtonIndex);
            // Answering NO leaves the closing to dismiss, which has already sent
            // dismissPopoverAnimated:.
            dismiss(self, self->cancelButtonIndex);
            return NO;
        });
    b.method("_sheetButtonTapped:", [](UIActionSheetObject* self, SEL, id button) {
        // The tag set in layoutRows is the button index; a sender that is not a view counts as the
        // cancel button.
        objc::NSInteger index = asView(button) ? asView(button)->tag : self->cancelButtonIndex;
        // Keeps the sheet alive across the delegate call, which may drop the caller's last
        // reference to it.
        Ref<> keep(self);
        tellDelegate(self, OBJC_SEL("actionSheet:clickedButtonAtIndex:"), index);
        dismiss(self, index);
    });
    b.build();
}

} // namespace uikit
