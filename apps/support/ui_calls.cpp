/*
 * Typed wrappers that turn UIKit and notification-centre calls into runtime sends, making
 * Foundation strings from string views. Classes created through alloc must exist or the call
 * raises Crash; class-side sends elsewhere go to whatever objc_getClass answers. No call keeps
 * state between calls.
 */
#include "ui_calls.h"

#include "foundation/ns.h"
#include "runtime_calls.h"

namespace standin {

using namespace objc;

namespace {
constexpr NSUInteger kControlStateNormal = 0;
// A bit in a control-event mask, so it can be combined with other events in
// addTarget:action:forControlEvents:.
constexpr NSUInteger kControlEventTouchUpInside = 1 << 6;
constexpr NSInteger kButtonTypeSystem = 1;
constexpr NSInteger kBarButtonItemStylePlain = 0;

// Unlike newObject, a missing class raises Crash naming it, and the object comes back
// uninitialised; each caller sends its own init method.
Ref<> alloc(const char* className) {
    Class cls = objc_getClass(className);
    if (!cls)
        throw Crash(std::string("class ") + className + " is not defined");
    return send<Ref<>>(cls, OBJC_SEL("alloc"));
}
} // namespace

Ref<> makeView(const char* className, CGRect frame) {
    return send<Ref<>>(alloc(className), OBJC_SEL("initWithFrame:"), frame);
}

Ref<> loadTableScreenView(id controller, NSInteger tableStyle) {
    CGRect frame = screenBounds();
    Ref<> view = makeView("UIView", frame);
    // Starts at the origin with the screen's size so the table covers the container view exactly.
    Ref<> table = send<Ref<>>(alloc("UITableView"), OBJC_SEL("initWithFrame:style:"),
                              CGRect{{0, 0}, frame.size}, tableStyle);
    send<void>(table, OBJC_SEL("setDataSource:"), controller);
    send<void>(table, OBJC_SEL("setDelegate:"), controller);
    addSubview(view, table);
    // Stored only when the controller's class declares _tableView; otherwise the table is
    // reachable only as the view's subview and the return value.
    setIvarNamed(controller, "_tableView", table);
    // Set last so the controller receives a view that already holds its table.
    send<void>(controller, OBJC_SEL("setView:"), view);
    return table;
}

void addSubview(id parent, id child) {
    send<void>(parent, OBJC_SEL("addSubview:"), child);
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

Ref<> color(double red, double green, double blue, double alpha) {
    // Each component is converted to CGFloat so the send passes the type
    // colorWithRed:green:blue:alpha: takes.
    return send<Ref<>>(objc_getClass("UIColor"), OBJC_SEL("colorWithRed:green:blue:alpha:"), CGFloat(red),
                       CGFloat(green), CGFloat(blue), CGFloat(alpha));
}

Ref<> namedColor(const char* selector) {
    // The string is used as the selector of a class method sent to UIColor, such as whiteColor, so
    // it must name one that takes no arguments.
    return send<Ref<>>(objc_getClass("UIColor"), selector);
}

CGRect screenBounds() {
    // The screen is looked up on every call, so the bounds are whatever the main screen answers at
    // that moment.
    Ref<> screen = send<Ref<>>(objc_getClass("UIScreen"), OBJC_SEL("mainScreen"));
    return send<CGRect>(screen, OBJC_SEL("bounds"));
}

Ref<> makeLabel(CGRect frame, std::string_view text) {
    Ref<> label = makeView("UILabel", frame);
    setText(label, text);
    return label;
}

void setText(id labelOrField, std::string_view text) {
    send<void>(labelOrField, OBJC_SEL("setText:"), ns::str(text));
}
std::string textOf(id labelOrField) {
    return ns::toStd(send<Ref<>>(labelOrField, OBJC_SEL("text")));
}

Ref<> makeButton(CGRect frame, std::string_view title, id target, SEL action) {
    // The button comes from the class factory already made, so its frame is set afterwards rather
    // than passed to an initialiser.
    Ref<> button = send<Ref<>>(objc_getClass("UIButton"), OBJC_SEL("buttonWithType:"), kButtonTypeSystem);
    setFrame(button, frame);
    setButtonTitle(button, title);
    // The action fires on touch up inside only.
    send<void>(button, OBJC_SEL("addTarget:action:forControlEvents:"), target, action,
               kControlEventTouchUpInside);
    return button;
}

void setButtonTitle(id button, std::string_view title) {
    send<void>(button, OBJC_SEL("setTitle:forState:"), ns::str(title), kControlStateNormal);
}

Ref<> imageFromFile(std::string_view devicePath) {
    return send<Ref<>>(objc_getClass("UIImage"), OBJC_SEL("imageWithContentsOfFile:"), ns::str(devicePath));
}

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
    // Sends through the controller's navigationController, always animated.
    send<void>(navigationControllerOf(controller), OBJC_SEL("pushViewController:animated:"), next, true);
}

void presentModally(id presenter, id presented) {
    // Animated, with no completion block.
    send<void>(presenter, OBJC_SEL("presentViewController:animated:completion:"), presented, true, nullptr);
}

void dismissModal(id presented) {
    send<void>(presented, OBJC_SEL("dismissViewControllerAnimated:completion:"), true, nullptr);
}

Ref<> barButton(std::string_view title, id target, SEL action) {
    return send<Ref<>>(alloc("UIBarButtonItem"), OBJC_SEL("initWithTitle:style:target:action:"),
                       ns::str(title), kBarButtonItemStylePlain, target, action);
}

Ref<> showAlert(std::string_view title, std::string_view message, id delegate, std::string_view cancel,
                std::initializer_list<std::string_view> others) {
    // otherButtonTitles: gets nil, so the alert starts with only the cancel button; the further
    // titles are added one by one below, keeping their order.
    Ref<> alert = send<Ref<>>(alloc("UIAlertView"),
                              OBJC_SEL("initWithTitle:message:delegate:cancelButtonTitle:otherButtonTitles:"),
                              ns::str(title), ns::str(message), delegate, ns::str(cancel), nullptr);
    for (std::string_view other : others)
        send<NSInteger>(alert, OBJC_SEL("addButtonWithTitle:"), ns::str(other));
    // Shown only after every button is added.
    send<void>(alert, OBJC_SEL("show"));
    return alert;
}

void observeNotification(id observer, SEL selector, std::string_view name) {
    Ref<> center = send<Ref<>>(objc_getClass("NSNotificationCenter"), OBJC_SEL("defaultCenter"));
    send<void>(center, OBJC_SEL("addObserver:selector:name:object:"), observer, selector, ns::str(name),
               nullptr);
}

void stopObserving(id observer) {
    Ref<> center = send<Ref<>>(objc_getClass("NSNotificationCenter"), OBJC_SEL("defaultCenter"));
    // removeObserver: drops every registration of the observer with this centre, whatever its
    // name.
    send<void>(center, OBJC_SEL("removeObserver:"), observer);
}

void postNotification(std::string_view name) {
    Ref<> center = send<Ref<>>(objc_getClass("NSNotificationCenter"), OBJC_SEL("defaultCenter"));
    send<void>(center, OBJC_SEL("postNotificationName:object:"), ns::str(name), nullptr);
}

} // namespace standin
