/*
 * Builds a table screen's view for a controller, and adds, removes and posts notifications by name
 * on the process's default notification centre, always passing nil as the notification's object.
 */
#include "screen_calls.h"

#include "foundation/ns.h"
#include "runtime_calls.h"
#include "uikit/ui_calls.h"

namespace standin {

using namespace objc;

namespace {
Ref<> defaultCenter() {
    return send<Ref<>>(objc_getClass("NSNotificationCenter"), OBJC_SEL("defaultCenter"));
}
} // namespace

Ref<> loadTableScreenView(id controller, NSInteger tableStyle) {
    CGRect frame = ui::screenBounds();
    Ref<> view = ui::makeView("UIView", frame);
    Class tableClass = objc_getClass("UITableView");
    // A missing UITableView class raises Crash instead of sending to nil.
    if (!tableClass)
        throw Crash("class UITableView is not defined");
    // The table's frame starts at the origin with the screen's size, so it fills the view in the
    // view's own coordinates.
    Ref<> table = send<Ref<>>(send<Ref<>>(tableClass, OBJC_SEL("alloc")), OBJC_SEL("initWithFrame:style:"),
                              CGRect{{0, 0}, frame.size}, tableStyle);
    send<void>(table, OBJC_SEL("setDataSource:"), controller);
    send<void>(table, OBJC_SEL("setDelegate:"), controller);
    ui::addSubview(view, table);
    setIvarNamed(controller, "_tableView", table);
    // The view is handed over last, after the table and the ivar are in place.
    send<void>(controller, OBJC_SEL("setView:"), view);
    return table;
}

void observeNotification(id observer, SEL selector, std::string_view name) {
    send<void>(defaultCenter(), OBJC_SEL("addObserver:selector:name:object:"), observer, selector,
               ns::str(name), nullptr);
}

void stopObserving(id observer) {
    send<void>(defaultCenter(), OBJC_SEL("removeObserver:"), observer);
}

void postNotification(std::string_view name) {
    send<void>(defaultCenter(), OBJC_SEL("postNotificationName:object:"), ns::str(name), nullptr);
}

} // namespace standin
