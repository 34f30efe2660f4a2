/*
 * Provides shared pieces for screens made of titled rows. addRowScreen adds init, loadView and the
 * table data source and delegate methods to a class being defined, and all of them read one rows
 * callback. Each table query calls that callback afresh with the screen, so the rows can follow
 * the screen's current state. Helpers find a named class in the receiver's hierarchy for super
 * calls, fetch _tableView, read index path rows and make reusable cells.
 */
#include "row_screen.h"

#include "support/runtime_calls.h"
#include "support/screen_calls.h"
#include "uikit/ui_calls.h"

#include "foundation/ns.h"

#include <memory>

namespace messenger {

using namespace objc;

namespace {
// These are raw UIKit enum values for the grouped table style and the default cell style.
constexpr NSInteger kTableViewStyleGrouped = 1;
constexpr NSInteger kTableViewCellStyleDefault = 0;
// 2 | 16 gives the mask value 18.
constexpr NSUInteger kFlexibleSize = (1 << 1) | (1 << 4); // flexible width and height
} // namespace

Class classInHierarchy(id self, const char* className) {
    // Walks from the object's actual class up to the root, matching by name.
    for (Class c = object_getClass(self); c; c = class_getSuperclass(c))
        if (c->name == className)
            return c;
    // Reaching the root without a match is a crash that names both the object's class and the
    // class sought.
    throw Crash(std::string(object_getClassName(self)) + " is not a " + className);
}

Ref<> screenTable(id screen) {
    // The variable is found by name, so this works for any class that declares _tableView.
    return standin::ivarNamed(screen, "_tableView");
}

NSInteger indexPathRow(id indexPath) {
    return send<NSInteger>(indexPath, OBJC_SEL("row"));
}

Ref<> titledCell(id tableView, const std::string& title) {
    // Every cell uses the reuse identifier "Row"; a new default-style cell is made only when the
    // table has none to reuse.
    Ref<> cell = send<Ref<>>(tableView, OBJC_SEL("dequeueReusableCellWithIdentifier:"), ns::str("Row"));
    if (!cell)
        cell = send<Ref<>>(send<Ref<>>(objc_getClass("UITableViewCell"), OBJC_SEL("alloc")),
                           OBJC_SEL("initWithStyle:reuseIdentifier:"), kTableViewCellStyleDefault,
                           ns::str("Row"));
    // The text is set on reused cells too, so a recycled cell shows the new title.
    ui::setText(send<Ref<>>(cell, OBJC_SEL("textLabel")), title);
    return cell;
}

void addRowScreen(StandInClass& cls, const char* className, std::string title, ScreenRows rows) {
    // The shared pointer lets each method lambda copy the pointer instead of the callback.
    auto rowsOf = std::make_shared<ScreenRows>(std::move(rows));
    cls.ivar("_tableView")
        .method("init",
                [className, title](id self, SEL sel) {
                    Ref<> me = superSend<Ref<>>(className, self, sel);
                    // The title goes on the object returned by super's init, which is not
                    // necessarily self.
                    ui::setTitle(me, title);
                    return me;
                })
        .method("loadView",
                [](id self, SEL) {
                    Ref<> table = standin::loadTableScreenView(self, kTableViewStyleGrouped);
                    // The table's superview is painted white, and the mask makes the table resize
                    // with it.
                    ui::setBackgroundColor(send<Ref<>>(table, OBJC_SEL("superview")),
                                           ui::namedColor("whiteColor"));
                    send<void>(table, OBJC_SEL("setAutoresizingMask:"), kFlexibleSize);
                })
        .method("numberOfSectionsInTableView:", [](id, SEL, id) -> NSInteger { return 1; })
        .method("tableView:numberOfRowsInSection:",
                [rowsOf](id self, SEL, id, NSInteger) -> NSInteger {
                    // The count comes from the callback, so it matches what cellForRow sees unless
                    // the rows change between the two calls.
                    return static_cast<NSInteger>((*rowsOf)(self).size());
                })
        .method("tableView:cellForRowAtIndexPath:",
                [rowsOf](id self, SEL, id tableView, id indexPath) -> Ref<> {
                    auto list = (*rowsOf)(self);
                    NSInteger row = indexPathRow(indexPath);
                    // An out-of-range row gets an empty cell instead of a crash, for example row 4
                    // of the four privacy rows.
                    if (row < 0 || row >= static_cast<NSInteger>(list.size()))
                        return titledCell(tableView, "");
                    return titledCell(tableView, list[static_cast<std::size_t>(row)].title);
                })
        .method("tableView:didSelectRowAtIndexPath:", [rowsOf](id self, SEL, id tableView, id indexPath) {
            // Deselecting comes first, so the highlight clears even for rows that have no action
            // or are out of range.
            send<void>(tableView, OBJC_SEL("deselectRowAtIndexPath:animated:"), indexPath, true);
            auto list = (*rowsOf)(self);
            NSInteger row = indexPathRow(indexPath);
            if (row < 0 || row >= static_cast<NSInteger>(list.size()))
                return;
            const std::string& action = list[static_cast<std::size_t>(row)].action;
            // The selector is registered from the action's name on every tap.
            if (!action.empty())
                standin::sendIfAnswers(self, sel_registerName(action));
        });
}

} // namespace messenger
