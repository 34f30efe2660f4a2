/*
 * Finds the switch of a preference row by the text its cell's textLabel shows, then reads or flips
 * it through the automation driver. findRowSwitch lists every UISwitch on screen and, inside the
 * driver's process, climbs each one's superviews to its enclosing cell to compare labels.
 * setRowSwitch taps the match again by its index in that list.
 */
#include "preferences/row_automation.h"

#include "uikit/ui_switch.h"
#include "uikit/ui_table_view_cell.h"
#include "uikit/uikit_support.h"

#include <string>

namespace preferences::automation {

using uikit::automation::AutomationError;
using uikit::automation::Driver;
using uikit::automation::ViewQuery;

namespace {

struct RowSwitch {
    std::size_t index; // among the switches on screen, front to back
    bool on;
};

RowSwitch findRowSwitch(Driver& driver, std::string_view label) {
    std::vector<objc::Ref<>> switches = driver.findAll(ViewQuery::ofClass("UISwitch"));
    std::optional<RowSwitch> found;
    driver.process().run([&] {
        // The first switch whose cell shows the label wins; switches that sit in no cell are
        // skipped.
        for (std::size_t i = 0; i < switches.size() && !found; ++i) {
            uikit::UIViewObject* view = uikit::asView(switches[i].get());
            while (view && !uikit::asCell(view))
                view = view->superview;
            if (!view)
                continue;
            objc::Ref<> text = objc::send<objc::Ref<>>(objc::send<objc::Ref<>>(view, OBJC_SEL("textLabel")),
                                                       OBJC_SEL("text"));
            if (uikit::textOf(text) == label)
                found = RowSwitch{i, objc::native_cast<uikit::UISwitchObject>(switches[i].get())->on};
        }
    });
    if (!found)
        throw AutomationError("no row with a switch shows \"" + std::string(label) + "\"");
    return *found;
}

} // namespace

bool rowSwitchIsOn(Driver& driver, std::string_view label) {
    return findRowSwitch(driver, label).on;
}

void setRowSwitch(Driver& driver, std::string_view label, bool on) {
    RowSwitch row = findRowSwitch(driver, label);
    // A tap only happens on a difference, so asking for the state a switch already has leaves it
    // untouched.
    if (row.on != on)
        driver.tap(ViewQuery::ofClass("UISwitch").nth(row.index));
}

} // namespace preferences::automation
