/*
 * Builds and defines PinEntryController, a UIViewController whose state lives in runtime ivars
 * read through MSHookIvar. loadView lays out the prompt, the circles and the pad, and stores the
 * circles, prompt label and bottom button so refresh can repaint them. Every change to the typed
 * digits is written back as a new NSMutableString and followed by refresh. Digit taps append until
 * the delegate's PIN length is reached; judgePin then asks the delegate and either closes the
 * screen or clears the digits. The delegate is read from its weak ivar afresh each time it is
 * needed.
 */
#include "components/pin_entry_controller.h"

#include "common/suite.h"

#include <algorithm>
#include <string>

namespace brimolt::components {

namespace {

constexpr const char* kDelegate = "_delegate";
constexpr const char* kPromptTitle = "_promptTitle";
constexpr const char* kPromptColor = "_promptColor";
constexpr const char* kBackgroundColor = "_backgroundColor";
constexpr const char* kCancellable = "_cancellable";
constexpr const char* kEnteredPin = "_enteredPin"; // NSMutableString of the digits typed
constexpr const char* kPromptLabel = "_promptLabel";
constexpr const char* kCircles = "_circles"; // NSArray of the circle views, left to right
constexpr const char* kBottomButton = "_bottomButton";

// Table name passed to ns::localizedString for the bottom button's two titles.
constexpr const char* kStringsTable = "PinEntry";
constexpr NSUInteger kDefaultPinLength = 4;
constexpr CGFloat kCircleSize = 14;
constexpr CGFloat kCircleGap = 22;

Ref<> delegateOf(id screen) {
    return MSHookIvar<id>(screen, kDelegate);
}

std::string typedDigits(id screen) {
    return ns::toStd(MSHookIvar<id>(screen, kEnteredPin));
}

// The delegate's answer is used as it stands: an answer of 0 gives a circle row of width 0 with no
// circles, and digitTapped then drops every tap, so no PIN is ever judged.
NSUInteger pinLength(id screen) {
    Ref<> delegate = delegateOf(screen);
    SEL sel = sel_registerName(kPinLengthSelector);
    if (!objc_responds(delegate, sel))
        return kDefaultPinLength;
    return send<NSUInteger>(delegate, sel, screen);
}

// Tells the delegate a notice it may not answer.
void tell(id screen, const char* selector) {
    Ref<> delegate = delegateOf(screen);
    SEL sel = sel_registerName(selector);
    if (objc_responds(delegate, sel))
        send<void>(delegate, sel, screen);
}

Ref<> promptColor(id screen) {
    return MSHookIvar<id>(screen, kPromptColor);
}

// The circles show how many digits are typed; the bottom button cancels while none is typed
// (hidden then when cancelling is off) and deletes the last digit once some are.
void refresh(id screen) {
    // Before loadView the circles and button ivars are unset, so setters that call this early
    // change only the stored state; buildView repaints once the views exist.
    if (!send<BOOL>(screen, OBJC_SEL("isViewLoaded")))
        return;
    std::size_t typed = typedDigits(screen).size();
    std::size_t index = 0;
    // Circles fill left to right: with 2 of 4 digits typed, the first two take the prompt colour
    // and the last two are clear, with only their border showing.
    for (const Ref<>& circle : ns::items(MSHookIvar<id>(screen, kCircles)))
        ui::setBackgroundColor(circle, index++ < typed ? promptColor(screen) : ui::namedColor("clearColor"));

    Ref<> button = MSHookIvar<id>(screen, kBottomButton);
    const char* key = typed == 0 ? "cancel_button_title" : "delete_button_title";
    send<void>(button, OBJC_SEL("setTitle:forState:"), ns::localizedString(key, kStringsTable),
               UIControlStateNormal);
    // Hidden only when nothing is typed and cancelling is off, so deleting stays available even on
    // a screen that cannot be cancelled.
    ui::setHidden(button, typed == 0 && !MSHookIvar<BOOL>(screen, kCancellable));
}

void closeScreen(id screen) {
    send<void>(screen, OBJC_SEL("dismissViewControllerAnimated:completion:"), true, static_cast<id>(nullptr));
}

// Runs once the typed count equals the PIN length; a delegate that does not answer the validity
// question makes every PIN invalid.
void judgePin(id screen) {
    Ref<> pin = ns::str(typedDigits(screen));
    Ref<> delegate = delegateOf(screen);
    SEL isValid = sel_registerName(kIsPinValidSelector);
    bool valid = objc_responds(delegate, isValid) && send<BOOL>(delegate, isValid, screen, pin);
    if (valid) {
        tell(screen, kDismissAfterSuccessSelector);
        closeScreen(screen);
        return;
    }
    // Cleared before the delegate hears of the failure, so enteredPin reads empty inside both the
    // incorrect-PIN and the failure notices.
    MSHookIvar<id>(screen, kEnteredPin) = ns::mutableStr();
    refresh(screen);
    SEL canRetry = sel_registerName(kUserCanRetrySelector);
    // The delegate may have gone while it was asked.
    delegate = delegateOf(screen);
    // Without an answer the user gets no retry, so the screen closes after the first wrong PIN.
    if (objc_responds(delegate, canRetry) && send<BOOL>(delegate, canRetry, screen)) {
        tell(screen, kIncorrectPinSelector);
        return;
    }
    tell(screen, kDismissAfterFailureSelector);
    closeScreen(screen);
}

void digitTapped(id screen, id button) {
    // A tap that lands while the screen is closing, or after a full PIN was judged, is ignored.
    if (send<BOOL>(screen, OBJC_SEL("isBeingDismissed")))
        return;
    std::string typed = typedDigits(screen);
    NSUInteger length = pinLength(screen);
    // Once the row is full, further taps are dropped until judgePin clears the digits or the
    // screen closes.
    if (typed.size() >= length)
        return;
    NSInteger digit = send<NSInteger>(button, OBJC_SEL("tag"));
    // The tag set in buildView is the digit itself, so a button tagged 7 appends the character 7.
    typed.push_back(static_cast<char>('0' + digit));
    MSHookIvar<id>(screen, kEnteredPin) = ns::mutableStr(typed);
    refresh(screen);
    // Judged in the same tap that fills the row, after refresh, so the last circle shows filled
    // before the delegate is asked.
    if (typed.size() == length)
        judgePin(screen);
}

void bottomButtonTapped(id screen) {
    std::string typed = typedDigits(screen);
    // With no digits the button acts as cancel; the flag is checked here as well as in the
    // button's hidden state.
    if (typed.empty()) {
        if (MSHookIvar<BOOL>(screen, kCancellable))
            closeScreen(screen);
        return;
    }
    // Removes only the last digit: 123 becomes 12.
    typed.pop_back();
    MSHookIvar<id>(screen, kEnteredPin) = ns::mutableStr(typed);
    refresh(screen);
}

Ref<> padButton(id screen, CGRect frame, const std::string& title, SEL action) {
    // Every pad button targets the screen itself, so each action selector passed in must be a
    // method defined on PinEntryController.
    Ref<> button = send<Ref<>>(objc_getClass("UIButton"), OBJC_SEL("buttonWithType:"), UIButtonTypeCustom);
    ui::setFrame(button, frame);
    send<void>(button, OBJC_SEL("setTitle:forState:"), ns::str(title), UIControlStateNormal);
    send<void>(button, OBJC_SEL("setTitleColor:forState:"), promptColor(screen), UIControlStateNormal);
    send<void>(button, OBJC_SEL("addTarget:action:forControlEvents:"), screen, action,
               UIControlEventTouchUpInside);
    return button;
}

// Lays the screen out for the device's screen: prompt, circles and a 3 x 4 pad centred, with
// smaller keys where the screen is short.
void buildView(id screen) {
    CGRect bounds =
        send<CGRect>(send<Ref<>>(objc_getClass("UIScreen"), OBJC_SEL("mainScreen")), OBJC_SEL("bounds"));
    CGFloat width = bounds.size.width, height = bounds.size.height;
    CGFloat centre = width / 2;
    Ref<> view = ui::makeView("UIView", bounds);
    ui::setBackgroundColor(view, MSHookIvar<id>(screen, kBackgroundColor));

    Ref<> prompt =
        ui::makeLabel(CGRectMake(0, 90, width, 30), ns::toStd(MSHookIvar<id>(screen, kPromptTitle)));
    send<void>(prompt, OBJC_SEL("setTextAlignment:"), NSTextAlignmentCenter);
    send<void>(prompt, OBJC_SEL("setTextColor:"), promptColor(screen));
    ui::addSubview(view, prompt);
    MSHookIvar<id>(screen, kPromptLabel) = prompt;

    NSUInteger length = pinLength(screen);
    Ref<> circles = ns::mutableArray();
    // Width of the circle row. For 4 circles it is 4*14 + 3*22 = 122, so on a 320-point-wide
    // screen the circles start at x = 160 - 61 = 99, then 135, 171 and 207.
    CGFloat rowWidth = static_cast<CGFloat>(length) * kCircleSize +
                       static_cast<CGFloat>(length > 0 ? length - 1 : 0) * kCircleGap;
    for (NSUInteger i = 0; i < length; ++i) {
        CGFloat x = centre - rowWidth / 2 + static_cast<CGFloat>(i) * (kCircleSize + kCircleGap);
        Ref<> circle = ui::makeView("UIView", CGRectMake(x, 140, kCircleSize, kCircleSize));
        Ref<> layer = ui::layerOf(circle);
        send<void>(layer, OBJC_SEL("setCornerRadius:"), kCircleSize / 2);
        send<void>(layer, OBJC_SEL("setBorderWidth:"), CGFloat(1));
        send<void>(layer, OBJC_SEL("setBorderColor:"), send<Ref<>>(promptColor(screen), OBJC_SEL("CGColor")));
        ui::addSubview(view, circle);
        ns::add(circles, circle);
    }
    MSHookIvar<id>(screen, kCircles) = circles;

    // Screens at least 568 points tall get 72-point keys with 12-point row gaps; shorter ones get
    // 60 and 10.
    CGFloat key = height >= 568 ? 72 : 60;
    CGFloat gapX = 18, gapY = height >= 568 ? 12 : 10;
    // Centres the three columns: with 72-point keys the pad is 3*72 + 2*18 = 252 wide, so on a
    // 320-point screen left = 160 - 126 = 34.
    CGFloat left = centre - (3 * key + 2 * gapX) / 2;
    CGFloat top = 180;
    auto cell = [&](int column, int row) {
        return CGRectMake(left + column * (key + gapX), top + row * (key + gapY), key, key);
    };
    for (int digit = 0; digit <= 9; ++digit) {
        int position = digit == 0 ? 10 : digit - 1; // 1 to 9 in three rows, 0 in the middle below
        // Digit 5 has position 4, which gives column 1, row 1; digit 1 has position 0, which gives
        // column 0, row 0.
        Ref<> button = padButton(screen, cell(position % 3, position / 3), std::to_string(digit),
                                 OBJC_SEL("digitTapped:"));
        Ref<> layer = ui::layerOf(button);
        send<void>(layer, OBJC_SEL("setCornerRadius:"), key / 2);
        send<void>(layer, OBJC_SEL("setBorderWidth:"), CGFloat(1));
        send<void>(layer, OBJC_SEL("setBorderColor:"), send<Ref<>>(promptColor(screen), OBJC_SEL("CGColor")));
        ui::setTag(button, digit);
        ui::addSubview(view, button);
    }
    // The bottom button takes the cell to the right of 0; its title is left empty here and set by
    // refresh.
    Ref<> bottom = padButton(screen, cell(2, 3), "", OBJC_SEL("bottomButtonTapped"));
    ui::addSubview(view, bottom);
    MSHookIvar<id>(screen, kBottomButton) = bottom;

    // The view is installed before refresh, because refresh returns early unless isViewLoaded is
    // true.
    send<void>(screen, OBJC_SEL("setView:"), view);
    refresh(screen);
}

} // namespace

void definePinEntryController() {
    Runtime& rt = Runtime::require();
    // Returns early if a class by this name already exists, so calling this twice defines nothing
    // new.
    if (rt.getClass(kPinEntryClassName))
        return;

    ClassBuilder b(rt, kPinEntryClassName, "UIViewController");
    Class cls = b.cls();
    // The delegate ivar is weak, so the screen never keeps its delegate alive.
    b.ivar(kDelegate, "@", IvarOwnership::Weak);
    b.ivar(kPromptTitle);
    b.ivar(kPromptColor);
    b.ivar(kBackgroundColor);
    b.ivar<BOOL>(kCancellable);
    b.ivar(kEnteredPin);
    b.ivar(kPromptLabel);
    b.ivar(kCircles);
    b.ivar(kBottomButton);

    b.method("initWithDelegate:", [cls](id self, SEL, id delegate) -> Ref<> {
        // Calls the superclass's plain init, then fills every setting with its default before
        // returning.
        Ref<> screen = sendSuper<Ref<>>(cls, self, OBJC_SEL("init"));
        if (!screen)
            return screen;
        MSHookIvar<id>(screen, kDelegate) = delegate;
        MSHookIvar<id>(screen, kPromptTitle) = ns::str("");
        MSHookIvar<id>(screen, kPromptColor) = ui::namedColor("darkTextColor");
        MSHookIvar<id>(screen, kBackgroundColor) = ui::namedColor("whiteColor");
        MSHookIvar<BOOL>(screen, kCancellable) = true;
        MSHookIvar<id>(screen, kEnteredPin) = ns::mutableStr();
        return screen;
    });
    b.method("delegate", [](id self, SEL) { return delegateOf(self); });
    b.method("enteredPin", [](id self, SEL) { return ns::str(typedDigits(self)); });

    b.method("promptTitle", [](id self, SEL) -> Ref<> { return MSHookIvar<id>(self, kPromptTitle); });
    b.method("setPromptTitle:", [](id self, SEL, id title) {
        MSHookIvar<id>(self, kPromptTitle) = title;
        // The prompt label exists only after loadView, but buildView reads the stored title, so a
        // title set earlier still shows.
        send<void>(MSHookIvar<id>(self, kPromptLabel), OBJC_SEL("setText:"), title);
    });
    b.method("promptColor", [](id self, SEL) { return promptColor(self); });
    b.method("setPromptColor:", [](id self, SEL, id color) {
        MSHookIvar<id>(self, kPromptColor) = color;
        send<void>(MSHookIvar<id>(self, kPromptLabel), OBJC_SEL("setTextColor:"), color);
    });
    b.method("backgroundColor", [](id self, SEL) -> Ref<> { return MSHookIvar<id>(self, kBackgroundColor); });
    b.method("setBackgroundColor:", [](id self, SEL, id color) {
        MSHookIvar<id>(self, kBackgroundColor) = color;
        // Before the view is loaded only the ivar changes; buildView applies it when the view is
        // made.
        if (send<BOOL>(self, OBJC_SEL("isViewLoaded")))
            ui::setBackgroundColor(send<Ref<>>(self, OBJC_SEL("view")), color);
    });
    b.method("isCancellable", [](id self, SEL) -> BOOL { return MSHookIvar<BOOL>(self, kCancellable); });
    b.method("setCancellable:", [](id self, SEL, BOOL on) {
        MSHookIvar<BOOL>(self, kCancellable) = on;
        // Repaints so that, when no digit is typed, the bottom button's hidden state follows the
        // new setting at once.
        refresh(self);
    });

    // The whole view is built in code by buildView.
    b.method("loadView", [](id self, SEL) { buildView(self); });
    b.method("digitTapped:", [](id self, SEL, id button) { digitTapped(self, button); });
    b.method("bottomButtonTapped", [](id self, SEL) { bottomButtonTapped(self); });
    b.build();
}

} // namespace brimolt::components
