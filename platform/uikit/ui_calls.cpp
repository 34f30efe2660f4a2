/*
 * Implements the ui:: wrappers as direct message sends, finding classes by name through
 * objc_getClass and converting strings with ns::str and ns::toStd. Only the alloc helper checks
 * that a class exists; the other class lookups pass whatever objc_getClass returns as the
 * receiver. Composite helpers such as makeLabel, makeButton and showAlert chain several single
 * sends in a fixed order.
 */
#include "uikit/ui_calls.h"

#include "foundation/ns.h"
#include "runtime/block.h"
#include "uikit/constants.h"

namespace ui {

using objc::send;
using namespace uikit::constants;

namespace {
// Throws objc::Crash naming the class when it is undefined, so makeView, barButton and showAlert
// fail at once on an unknown class instead of messaging nil.
Ref<> alloc(const char* className) {
    objc::Class cls = objc::objc_getClass(className);
    if (!cls)
        throw objc::Crash(std::string("class ") + className + " is not defined");
    return send<Ref<>>(cls, OBJC_SEL("alloc"));
}
} // namespace

// ---- views ---------------------------------------------------------------------------------
Ref<> makeView(const char* className, CGRect frame) {
    // The object returned is the one initWithFrame: answers, not necessarily the allocated one.
    return send<Ref<>>(alloc(className), OBJC_SEL("initWithFrame:"), frame);
}

Ref<> makeLabel(CGRect frame, std::string_view text) {
    Ref<> label = makeView("UILabel", frame);
    setText(label, text);
    return label;
}

void addSubview(id parent, id child) {
    send<void>(parent, OBJC_SEL("addSubview:"), child);
}
void insertSubview(id parent, id child, NSInteger index) {
    send<void>(parent, OBJC_SEL("insertSubview:atIndex:"), child, index);
}
void removeFromSuperview(id view) {
    send<void>(view, OBJC_SEL("removeFromSuperview"));
}
Ref<> superview(id view) {
    return send<Ref<>>(view, OBJC_SEL("superview"));
}
Ref<> subviews(id view) {
    return send<Ref<>>(view, OBJC_SEL("subviews"));
}
CGRect frameOf(id view) {
    return send<CGRect>(view, OBJC_SEL("frame"));
}
void setFrame(id view, CGRect frame) {
    send<void>(view, OBJC_SEL("setFrame:"), frame);
}
CGRect boundsOf(id view) {
    return send<CGRect>(view, OBJC_SEL("bounds"));
}
void setBackgroundColor(id view, id color) {
    send<void>(view, OBJC_SEL("setBackgroundColor:"), color);
}
void setHidden(id view, BOOL hidden) {
    send<void>(view, OBJC_SEL("setHidden:"), hidden);
}
BOOL isHidden(id view) {
    return send<BOOL>(view, OBJC_SEL("isHidden"));
}
void setAlpha(id view, CGFloat alpha) {
    send<void>(view, OBJC_SEL("setAlpha:"), alpha);
}
CGFloat alphaOf(id view) {
    return send<CGFloat>(view, OBJC_SEL("alpha"));
}
void setClipsToBounds(id view, BOOL clips) {
    send<void>(view, OBJC_SEL("setClipsToBounds:"), clips);
}
void setUserInteractionEnabled(id view, BOOL enabled) {
    send<void>(view, OBJC_SEL("setUserInteractionEnabled:"), enabled);
}
void setAutoresizingMask(id view, NSUInteger mask) {
    send<void>(view, OBJC_SEL("setAutoresizingMask:"), mask);
}
void setTag(id view, NSInteger tag) {
    send<void>(view, OBJC_SEL("setTag:"), tag);
}
Ref<> layerOf(id view) {
    return send<Ref<>>(view, OBJC_SEL("layer"));
}

void animate(double seconds, std::function<void()> changes, std::function<void()> completion) {
    // The std::function is moved into a runtime block taking no arguments.
    Ref<> animations = objc::block_make([changes = std::move(changes)]() { changes(); });
    Ref<> done;
    // The completion block receives the finished flag and ignores it; with no completion, a nil
    // block is passed.
    if (completion)
        done = objc::block_make([completion = std::move(completion)](BOOL) { completion(); });
    send<void>(objc::objc_getClass("UIView"), OBJC_SEL("animateWithDuration:animations:completion:"), seconds,
               animations, done);
}

// ---- colours, images, the screen ------------------------------------------------------------
Ref<> color(CGFloat red, CGFloat green, CGFloat blue, CGFloat alpha) {
    return send<Ref<>>(objc::objc_getClass("UIColor"), OBJC_SEL("colorWithRed:green:blue:alpha:"), red, green,
                       blue, alpha);
}

Ref<> namedColor(const char* selector) {
    return send<Ref<>>(objc::objc_getClass("UIColor"), selector);
}

Ref<> imageFromFile(std::string_view devicePath) {
    return send<Ref<>>(objc::objc_getClass("UIImage"), OBJC_SEL("imageWithContentsOfFile:"),
                       ns::str(devicePath));
}

CGSize imageSize(id image) {
    // A nil image gives a zero size without sending size.
    return image ? send<CGSize>(image, OBJC_SEL("size")) : CGSize{};
}

CGRect screenBounds() {
    // Two sends: the main screen first, then its bounds.
    Ref<> screen = send<Ref<>>(objc::objc_getClass("UIScreen"), OBJC_SEL("mainScreen"));
    return send<CGRect>(screen, OBJC_SEL("bounds"));
}

// ---- text ----------------------------------------------------------------------------------
void setText(id labelOrField, std::string_view text) {
    send<void>(labelOrField, OBJC_SEL("setText:"), ns::str(text));
}
std::string textOf(id labelOrField) {
    // The NSString answered by text is converted to a std::string through ns::toStd.
    return ns::toStd(send<Ref<>>(labelOrField, OBJC_SEL("text")));
}

// ---- buttons -------------------------------------------------------------------------------
Ref<> makeButton(CGRect frame, std::string_view title, id target, SEL action) {
    // Creates a system-type button, then sets the frame, the normal-state title and a
    // touch-up-inside target-action, in that order.
    Ref<> button =
        send<Ref<>>(objc::objc_getClass("UIButton"), OBJC_SEL("buttonWithType:"), UIButtonTypeSystem);
    setFrame(button, frame);
    setButtonTitle(button, title);
    send<void>(button, OBJC_SEL("addTarget:action:forControlEvents:"), target, action,
               UIControlEventTouchUpInside);
    return button;
}

void setButtonTitle(id button, std::string_view title) {
    send<void>(button, OBJC_SEL("setTitle:forState:"), ns::str(title), UIControlStateNormal);
}

// ---- view controllers ------------------------------------------------------------------------
Ref<> viewOf(id controller) {
    return send<Ref<>>(controller, OBJC_SEL("view"));
}
void setTitle(id controller, std::string_view title) {
    send<void>(controller, OBJC_SEL("setTitle:"), ns::str(title));
}
Ref<> navigationItemOf(id controller) {
    return send<Ref<>>(controller, OBJC_SEL("navigationItem"));
}
Ref<> navigationControllerOf(id controller) {
    return send<Ref<>>(controller, OBJC_SEL("navigationController"));
}

void push(id controller, id next) {
    // The message goes to the controller's navigationController; a controller outside one yields
    // nil, so the push is sent to nil.
    send<void>(navigationControllerOf(controller), OBJC_SEL("pushViewController:animated:"), next, true);
}

void presentModally(id presenter, id presented) {
    // Always animated, with no completion block.
    send<void>(presenter, OBJC_SEL("presentViewController:animated:completion:"), presented, true, nullptr);
}

void dismissModal(id presented) {
    send<void>(presented, OBJC_SEL("dismissViewControllerAnimated:completion:"), true, nullptr);
}

Ref<> barButton(std::string_view title, id target, SEL action) {
    return send<Ref<>>(alloc("UIBarButtonItem"), OBJC_SEL("initWithTitle:style:target:action:"),
                       ns::str(title), UIBarButtonItemStylePlain, target, action);
}

Ref<> showAlert(std::string_view title, std::string_view message, id delegate, std::string_view cancel,
                std::initializer_list<std::string_view> others) {
    // otherButtonTitles: gets nullptr as the terminator of an empty list. The other titles are
    // then added one at a time, and their returned indices are ignored, so the cancel button comes
    // first and the rest follow in the given order.
    Ref<> alert = send<Ref<>>(alloc("UIAlertView"),
                              OBJC_SEL("initWithTitle:message:delegate:cancelButtonTitle:otherButtonTitles:"),
                              ns::str(title), ns::str(message), delegate, ns::str(cancel), nullptr);
    for (std::string_view other : others)
        send<NSInteger>(alert, OBJC_SEL("addButtonWithTitle:"), ns::str(other));
    // Shown only after every button has been added; the alert is returned so the caller can keep
    // it.
    send<void>(alert, OBJC_SEL("show"));
    return alert;
}

} // namespace ui
