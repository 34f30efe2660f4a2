/*
 * Implements UIAlertView on a per-process queue (state->alerts) and one shared alert window. show
 * appends the alert and presents it only when it is the sole entry. Dismissal removes the alert
 * from the queue and, when the transition ends, showNext presents the next alert or hides the
 * window once none is left. present rebuilds the content through buildContent on each showing, so
 * changes to title, message, buttons and style made before showing are picked up. Delegate
 * callbacks go through delegateAnswering, so a delegate hears only the ones it implements.
 */
#include "uikit/ui_alert_view.h"

#include "foundation/ns.h"
#include "uikit/layout_pass.h"
#include "uikit/process_link.h"
#include "uikit/text_metrics.h"
#include "uikit/transition.h"
#include "uikit/ui_color.h"
#include "uikit/ui_font.h"
#include "uikit/ui_label.h"
#include "uikit/ui_screen.h"
#include "uikit/ui_text_field.h"
#include "uikit/ui_window.h"
#include "uikit/uikit_state.h"
#include "uikit/uikit_support.h"

#include <algorithm>

namespace uikit {

namespace {

// Height of one button row; a pair of buttons shares one row, and more buttons are stacked one per
// row.
constexpr double kButtonHeight = 44;

// Answers the delegate only when it is still alive and responds to sel, otherwise nil, so callers
// test and send in one step.
Ref<> delegateAnswering(UIAlertViewObject* self, SEL sel) {
    Ref<> d = self->delegate.lock();
    return d && objc::objc_responds(d, sel) ? d : nullptr;
}

// Makes an unplaced field; buildContent gives it its frame when the alert is shown.
Ref<> makeTextField(bool secure, Ref<> text, Ref<> placeholder) {
    Ref<> field = allocInitWithFrame("UITextField", CGRectZero);
    auto* f = asTextField(field.get());
    f->secureTextEntry = secure;
    f->text = text16Of(text);
    f->placeholder = placeholder;
    f->borderStyle = UITextBorderStyleRoundedRect;
    return field;
}

// The alert window, made on first use and shown while an alert is visible.
UIWindowObject* alertWindow(UIKitState& state) {
    // Created on first use and then kept in the process state, where later alerts reuse it.
    if (!state.alertWindow) {
        state.alertWindow = allocInitWithFrame("_UIAlertOverlayWindow", screenBounds());
        asWindow(state.alertWindow.get())->windowLevel = UIWindowLevelAlert;
    }
    return asWindow(state.alertWindow.get());
}

void addLabel(UIAlertViewObject* self, const Ref<>& text, double size, bool bold, double width, double& y) {
    // Nil or empty text adds no label and leaves y unchanged, so an alert without a title starts
    // its message at y = 20.
    if (!text || text16Of(text).empty())
        return;
    Ref<> label = allocInitWithFrame("UILabel", CGRectZero);
    auto* l = asLabel(label.get());
    l->text = text;
    l->font = systemFont(size, bold);
    l->numberOfLines = 0;
    l->textAlignment = NSTextAlignmentCenter;
    l->backgroundColor = nullptr;
    // The text is measured wrapped to the width less 16 points on each side; y then moves past it
    // plus an 8-point gap, so a 40-point message at y = 50 leaves y at 98.
    CGSize s = estimatedTextSize(text16Of(text), size, 0, width - 32);
    l->frame = {{16, y}, {width - 32, s.height}};
    objc::send<void>(self, OBJC_SEL("addSubview:"), label.get());
    y += s.height + 8;
}

// Builds the alert's views: title, message, text fields, buttons (two side by side, the cancel
// button on the left; otherwise stacked, the cancel button last).
void buildContent(UIAlertViewObject* self) {
    // Old views are removed from a copy of the subview list and the button list is cleared, so
    // every showing starts afresh.
    std::vector<Ref<>> old = self->subviews;
    for (const Ref<>& v : old)
        objc::send<void>(v, OBJC_SEL("removeFromSuperview"));
    self->buttons.clear();
    // Alert width follows the iOS version: 270 on iOS 7, 284 otherwise.
    double width = isIOS7() ? 270 : 284;
    double y = 20;
    addLabel(self, self->title, 17, true, width, y);
    addLabel(self, self->message, 14, false, width, y);
    // Fields are 30 high with a 6-point gap, placed in textFields order.
    for (const Ref<>& field : self->textFields) {
        asView(field.get())->frame = {{16, y}, {width - 32, 30}};
        objc::send<void>(self, OBJC_SEL("addSubview:"), field.get());
        y += 36;
    }
    y += 8;
    auto n = static_cast<NSInteger>(self->buttonTitles.size());
    // order lists title indexes in display order: every non-cancel index ascending, then the
    // cancel index, placed by the rule below.
    std::vector<NSInteger> order;
    for (NSInteger i = 0; i < n; ++i)
        if (i != self->cancelButtonIndex)
            order.push_back(i);
    // Exactly two buttons sit side by side, with cancel on the left: titles [Cancel, OK] with
    // cancel at 0 give order [0, 1], while four titles with cancel at 1 give [0, 2, 3, 1].
    bool sideBySide = n == 2;
    // A cancel index that matches no title adds nothing, since every title already has a place in
    // order.
    if (self->cancelButtonIndex >= 0 && self->cancelButtonIndex < n) {
        if (sideBySide)
            order.insert(order.begin(), self->cancelButtonIndex);
        else
            order.push_back(self->cancelButtonIndex);
    }
    for (std::size_t k = 0; k < order.size(); ++k) {
        NSInteger index = order[k];
        Ref<> button = allocInitWithFrame("UIAlertButton", CGRectZero);
        objc::send<void>(button, OBJC_SEL("setTitle:forState:"),
                         self->buttonTitles[static_cast<std::size_t>(index)].get(), UIControlStateNormal);
        objc::send<void>(button, OBJC_SEL("setTitleColor:forState:"), makeColor(0, 122.0 / 255, 1, 1).get(),
                         UIControlStateNormal);
        // The tag carries the title index, not the display position, so a click reports the index
        // the delegate knows.
        asView(button.get())->tag = index;
        // Side by side, k = 0 goes at x 0 and k = 1 at x width/2, each half wide; stacked buttons
        // are full width, each 44 points below the one before.
        CGRect frame = sideBySide
                           ? CGRect{{static_cast<double>(k) * width / 2, y}, {width / 2, kButtonHeight}}
                           : CGRect{{0, y + static_cast<double>(k) * kButtonHeight}, {width, kButtonHeight}};
        asView(button.get())->frame = frame;
        objc::send<void>(button, OBJC_SEL("addTarget:action:forControlEvents:"), self,
                         OBJC_SEL("_buttonClicked:"), UIControlEventTouchUpInside);
        objc::send<void>(self, OBJC_SEL("addSubview:"), button.get());
        self->buttons.push_back(button);
    }
    // Stacked buttons take one row each; a side-by-side pair takes a single row.
    double buttonsHeight = sideBySide ? kButtonHeight : kButtonHeight * static_cast<double>(order.size());
    CGRect screen = screenBounds();
    double height = y + buttonsHeight;
    // The alert is centred on the screen: a 284×200 alert on a 320×480 screen lands at (18, 140).
    self->frame = {{(screen.size.width - width) / 2, (screen.size.height - height) / 2}, {width, height}};
}

void present(UIAlertViewObject* self) {
    UIKitState* state = processState();
    if (!state || self->visible)
        return;
    // keep is captured by the transition block below and holds the alert until
    // didPresentAlertView: can be sent.
    Ref<> keep(self);
    if (Ref<> d = delegateAnswering(self, OBJC_SEL("willPresentAlertView:")))
        objc::send<void>(d, OBJC_SEL("willPresentAlertView:"), self);
    // visible is set after willPresentAlertView:, so the delegate sees the alert as not yet
    // visible in that callback.
    self->visible = true;
    buildContent(self);
    UIWindowObject* window = alertWindow(*state);
    objc::send<void>(window, OBJC_SEL("addSubview:"), self);
    objc::send<void>(window, OBJC_SEL("setHidden:"), false);
    // The first text field is made first responder, so typing goes straight to it.
    if (!self->textFields.empty())
        objc::send<bool>(self->textFields.front(), OBJC_SEL("becomeFirstResponder"));
    // didPresentAlertView: waits for the end of the transition and is skipped when the alert was
    // dismissed in the meantime.
    scheduleTransitionEnd(true, [keep] {
        auto* alert = asAlertView(keep.get());
        if (!alert->visible)
            return;
        if (Ref<> d = delegateAnswering(alert, OBJC_SEL("didPresentAlertView:")))
            objc::send<void>(d, OBJC_SEL("didPresentAlertView:"), keep.get());
    });
}

// Runs after a visible alert has gone: presents the new front of the queue, or hides the alert
// window when the queue is empty.
void showNext() {
    UIKitState* state = processState();
    if (!state)
        return;
    if (state->alerts.empty()) {
        if (state->alertWindow)
            objc::send<void>(state->alertWindow, OBJC_SEL("setHidden:"), true);
        return;
    }
    present(asAlertView(state->alerts.front().get()));
}

// Erases every queue entry that points at this alert; an alert that is not queued leaves the queue
// as it was.
void removeFromQueue(UIKitState& state, UIAlertViewObject* alert) {
    auto& q = state.alerts;
    q.erase(std::remove_if(q.begin(), q.end(), [alert](const Ref<>& r) { return r.get() == alert; }),
            q.end());
}

} // namespace

// The initializer takes a single other title; the rest are added after it, in order, so their
// indexes follow on.
Ref<> makeAlertView(id title, id message, id delegate, id cancelButtonTitle,
                    const std::vector<Ref<>>& others) {
    Ref<> alert = objc::send<Ref<>>(classNamed("UIAlertView"), OBJC_SEL("alloc"));
    alert = objc::send<Ref<>>(
        alert, OBJC_SEL("initWithTitle:message:delegate:cancelButtonTitle:otherButtonTitles:"), title,
        message, delegate, cancelButtonTitle, others.empty() ? nullptr : others.front().get());
    for (std::size_t i = 1; i < others.size(); ++i)
        objc::send<NSInteger>(alert, OBJC_SEL("addButtonWithTitle:"), others[i].get());
    return alert;
}

// Form built from C++ strings; a null cancel means no cancel button.
Ref<> makeAlertView(const std::string& title, const std::string& message, id delegate, const char* cancel,
                    const std::vector<std::string>& others) {
    std::vector<Ref<>> titles;
    for (const std::string& o : others)
        titles.push_back(ns::str(o));
    return makeAlertView(ns::str(title), ns::str(message), delegate, cancel ? ns::str(cancel).get() : nullptr,
                         titles);
}

// Answers the front of the queue only while it is visible, nil otherwise.
Ref<> visibleAlert() {
    UIKitState* state = processState();
    if (!state || state->alerts.empty())
        return nullptr;
    auto* front = asAlertView(state->alerts.front().get());
    return front && front->visible ? state->alerts.front() : nullptr;
}

// A snapshot of the queue, with the alert shown, or next to be shown, first.
std::vector<Ref<>> queuedAlerts() {
    UIKitState* state = processState();
    return state ? std::vector<Ref<>>(state->alerts.begin(), state->alerts.end()) : std::vector<Ref<>>{};
}

// Plain subclasses, registered so the alert buttons and the overlay window have their own class
// names.
void installAlertViewClass(Runtime& rt) {
    ClassBuilder button(rt, "UIAlertButton", "UIButton");
    button.build();
    ClassBuilder window(rt, "_UIAlertOverlayWindow", "UIWindow");
    window.build();

    ClassBuilder b(rt, "UIAlertView", "UIView");
    b.native<UIAlertViewObject>();
    b.method("initWithFrame:", [](UIAlertViewObject* self, SEL sel, CGRect frame) {
        // The superclass initializer runs first, then the new view gets its background.
        Ref<> me = objc::sendSuper<Ref<>>(classNamed("UIAlertView"), self, sel, frame);
        self->backgroundColor = makeColor(1, 1, 1, 1);
        return me;
    });
    b.method("initWithTitle:message:delegate:cancelButtonTitle:otherButtonTitles:",
             [](UIAlertViewObject* self, SEL, id title, id message, id delegate, id cancel, id firstOther) {
                 Ref<> me = objc::send<Ref<>>(self, OBJC_SEL("initWithFrame:"), CGRectZero);
                 self->title = copyOf(title);
                 self->message = copyOf(message);
                 self->delegate = delegate;
                 // A cancel title, when given, is index 0 and the first other title follows it;
                 // without one, the first other title is 0 and the cancel index keeps whatever
                 // value it had.
                 if (cancel) {
                     self->buttonTitles.push_back(copyOf(cancel));
                     self->cancelButtonIndex = 0;
                 }
                 if (firstOther)
                     self->buttonTitles.push_back(copyOf(firstOther));
                 return me;
             });
    b.method("title", [](UIAlertViewObject* self, SEL) { return self->title; });
    b.method("setTitle:", [](UIAlertViewObject* self, SEL, id t) { self->title = copyOf(t); });
    b.method("message", [](UIAlertViewObject* self, SEL) { return self->message; });
    b.method("setMessage:", [](UIAlertViewObject* self, SEL, id m) { self->message = copyOf(m); });
    b.method("delegate", [](UIAlertViewObject* self, SEL) { return self->delegate.lock(); });
    b.method("setDelegate:", [](UIAlertViewObject* self, SEL, id d) { self->delegate = d; });
    // Appends after the existing titles and answers the new index.
    b.method("addButtonWithTitle:", [](UIAlertViewObject* self, SEL, id title) -> NSInteger {
        self->buttonTitles.push_back(copyOf(title));
        return static_cast<NSInteger>(self->buttonTitles.size()) - 1;
    });
    b.method("numberOfButtons", [](UIAlertViewObject* self, SEL) -> NSInteger {
        return static_cast<NSInteger>(self->buttonTitles.size());
    });
    b.method("buttonTitleAtIndex:", [](UIAlertViewObject* self, SEL, NSInteger index) -> Ref<> {
        if (index < 0 || index >= static_cast<NSInteger>(self->buttonTitles.size()))
            return nullptr;
        return self->buttonTitles[static_cast<std::size_t>(index)];
    });
    b.method("cancelButtonIndex", [](UIAlertViewObject* self, SEL) { return self->cancelButtonIndex; });
    b.method("setCancelButtonIndex:",
             [](UIAlertViewObject* self, SEL, NSInteger i) { self->cancelButtonIndex = i; });
    // Answers the lowest index that is not the cancel button, or -1 when there is none: titles
    // [Cancel, OK] with cancel at 0 give 1.
    b.method("firstOtherButtonIndex", [](UIAlertViewObject* self, SEL) -> NSInteger {
        for (NSInteger i = 0; i < static_cast<NSInteger>(self->buttonTitles.size()); ++i)
            if (i != self->cancelButtonIndex)
                return i;
        return -1;
    });
    b.method("isVisible", [](UIAlertViewObject* self, SEL) -> BOOL { return self->visible; });
    b.method("alertViewStyle", [](UIAlertViewObject* self, SEL) { return self->alertViewStyle; });
    // A style change discards every existing text field, including those added with
    // addTextFieldWithValue:label:, and makes the new style's set; any other style leaves none.
    b.method("setAlertViewStyle:", [](UIAlertViewObject* self, SEL, NSInteger style) {
        self->alertViewStyle = style;
        self->textFields.clear();
        switch (style) {
        case UIAlertViewStyleSecureTextInput:
            self->textFields.push_back(makeTextField(true, nullptr, nullptr));
            break;
        case UIAlertViewStylePlainTextInput:
            self->textFields.push_back(makeTextField(false, nullptr, nullptr));
            break;
        case UIAlertViewStyleLoginAndPasswordInput:
            self->textFields.push_back(makeTextField(false, nullptr, ns::str("Login")));
            self->textFields.push_back(makeTextField(true, nullptr, ns::str("Password")));
            break;
        default:
            break;
        }
    });
    b.method("textFieldAtIndex:", [](UIAlertViewObject* self, SEL, NSInteger index) -> Ref<> {
        // An out-of-range index raises a runtime crash rather than answering nil.
        if (index < 0 || index >= static_cast<NSInteger>(self->textFields.size()))
            throw objc::Crash("*** -[UIAlertView textFieldAtIndex:]: textFieldIndex (" +
                              std::to_string(index) +
                              ") is outside of the bounds of the array of text fields");
        return self->textFields[static_cast<std::size_t>(index)];
    });
    // The older way to add a field: a value and a label (its placeholder).
    b.method("addTextFieldWithValue:label:", [](UIAlertViewObject* self, SEL, id value, id label) {
        Ref<> field = makeTextField(false, value, copyOf(label));
        self->textFields.push_back(field);
        return field;
    });
    b.method("show", [](UIAlertViewObject* self, SEL) {
        UIKitState* state = processState();
        if (!state)
            return;
        // Ignored when the alert is already queued, so showing it twice queues it only once.
        if (std::any_of(state->alerts.begin(), state->alerts.end(),
                        [self](const Ref<>& r) { return r.get() == self; }))
            return;
        state->alerts.push_back(Ref<>(self));
        // Presented at once only when the queue was empty before; otherwise it waits until the
        // alerts ahead of it are dismissed.
        if (state->alerts.size() == 1)
            present(self);
    });
    b.method("dismissWithClickedButtonIndex:animated:", [](UIAlertViewObject* self, SEL, NSInteger index,
                                                           BOOL animated) {
        UIKitState* state = processState();
        if (!state)
            return;
        Ref<> keep(self);
        // Records whether this alert was on screen; only then does its dismissal bring up the next
        // alert, while dismissing a queued, unshown alert just removes it.
        bool wasVisible = self->visible;
        if (Ref<> d = delegateAnswering(self, OBJC_SEL("alertView:willDismissWithButtonIndex:")))
            objc::send<void>(d, OBJC_SEL("alertView:willDismissWithButtonIndex:"), self, index);
        // The text fields give up first responder before the alert leaves the window.
        for (const Ref<>& f : self->textFields)
            objc::send<bool>(f, OBJC_SEL("resignFirstResponder"));
        self->visible = false;
        if (self->superview)
            objc::send<void>(self, OBJC_SEL("removeFromSuperview"));
        removeFromQueue(*state, self);
        // didDismiss and showNext wait for the end of the transition, animated or not according to
        // the flag; keep holds the alert until then.
        scheduleTransitionEnd(animated, [keep, index, wasVisible] {
            auto* alert = asAlertView(keep.get());
            if (Ref<> d = delegateAnswering(alert, OBJC_SEL("alertView:didDismissWithButtonIndex:")))
                objc::send<void>(d, OBJC_SEL("alertView:didDismissWithButtonIndex:"), keep.get(), index);
            if (wasVisible)
                showNext();
        });
    });
    b.method("_buttonClicked:", [](UIAlertViewObject* self, SEL, id button) {
        auto* v = asView(button);
        // Clicks from a sender that is not a view, or after the alert is no longer visible, are
        // ignored, so a late second click does nothing.
        if (!v || !self->visible)
            return;
        NSInteger index = v->tag;
        Ref<> keep(self);
        if (Ref<> d = delegateAnswering(self, OBJC_SEL("alertView:clickedButtonAtIndex:")))
            objc::send<void>(d, OBJC_SEL("alertView:clickedButtonAtIndex:"), self, index);
        // The delegate may already have dismissed the alert from the click callback; this check
        // avoids a second dismissal.
        if (self->visible)
            objc::send<void>(self, OBJC_SEL("dismissWithClickedButtonIndex:animated:"), index, true);
    });
    b.build();
}

} // namespace uikit
