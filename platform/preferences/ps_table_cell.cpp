/*
 * Defines the cells a preference list shows its rows in: a base cell with label and value, a cell
 * hosting a control, a switch cell and a text-field cell. Each cell is made with
 * initWithStyle:reuseIdentifier:specifier:, which keeps the specifier and its cell type.
 * Subclasses first call up through sendSuper, then add their control. The list pushes a value in
 * with setValue:, which each class shows its own way. When the user flips a switch or finishes
 * typing, the cell reads the new value back and hands it to the row's setter through
 * setSpecifierValue.
 */
#include "preferences/ps_table_cell.h"

#include "preferences/ps_specifier.h"

#include "foundation/ns.h"
#include "uikit/ui_control.h"
#include "uikit/uikit_support.h"

namespace preferences {

using objc::BOOL;
using objc::CGFloat;
using objc::ClassBuilder;
using objc::id;
using objc::NSInteger;
using objc::Ref;
using objc::SEL;
using objc::send;
using uikit::CGRect;

namespace {

// Every cell here reports this fixed height from preferredHeightForWidth:, whatever the width,
// since no subclass overrides it.
constexpr CGFloat kRowHeight = 44;
constexpr CGRect kTextFieldFrame{{0, 0}, {180, 24}};

// A nil specifier clears the label by setting nil text.
void showLabel(PSTableCellObject* cell, id specifier) {
    Ref<> name = specifier ? send<Ref<>>(specifier, OBJC_SEL("name")) : nullptr;
    send<void>(send<Ref<>>(cell, OBJC_SEL("textLabel")), OBJC_SEL("setText:"), name);
}

// A value as a row shows it: a choice's title for the value, else its text.
Ref<> displayedValue(id specifier, id value) {
    // A title is used only when the value is a key of the titles; e.g. value 1 with titles {1: On}
    // shows On, while an unlisted value falls through below.
    if (Ref<> titles = send<Ref<>>(specifier, OBJC_SEL("titleDictionary")); titles && value)
        if (Ref<> title = ns::get(titles, value))
            return title;
    // Strings and nil are shown as they are; anything else, such as a number, is shown by its
    // description.
    if (!value || ns::isString(value))
        return Ref<>(value);
    return send<Ref<>>(value, OBJC_SEL("description"));
}

bool isLinkRow(NSInteger type) {
    return type == PSLinkCell || type == PSLinkListCell;
}

} // namespace

// Only switches and the two text kinds have their own class. Every other kind, sliders and
// segments included, gets the plain PSTableCell.
const char* defaultCellClassName(NSInteger cellType) {
    switch (cellType) {
    case PSSwitchCell:
        return "PSSwitchTableCell";
    case PSEditTextCell:
    case PSSecureEditTextCell:
        return "PSEditableTableCell";
    default:
        return "PSTableCell";
    }
}

void installTableCellClasses(objc::Runtime& rt) {
    ClassBuilder cell(rt, "PSTableCell", "UITableViewCell");
    cell.native<PSTableCellObject>();
    cell.method("initWithStyle:reuseIdentifier:specifier:",
                [](PSTableCellObject* self, SEL, NSInteger style, id reuseIdentifier, id specifier) -> Ref<> {
                    // The class is named here rather than taken from self, so the call reaches
                    // UITableViewCell's initializer even when self is a subclass instance.
                    Ref<> me = objc::sendSuper<Ref<>>(uikit::classNamed("PSTableCell"), self,
                                                      OBJC_SEL("initWithStyle:reuseIdentifier:"), style,
                                                      reuseIdentifier);
                    auto* made = asPreferenceCell(me);
                    if (!made)
                        return me;
                    made->specifier = specifier;
                    // With no specifier the type is 0, the group kind.
                    made->type = specifier ? send<NSInteger>(specifier, OBJC_SEL("cellType")) : 0;
                    showLabel(made, specifier);
                    // Both link kinds, including the one that opens a choice, get a disclosure
                    // arrow.
                    if (isLinkRow(made->type))
                        send<void>(made, OBJC_SEL("setAccessoryType:"),
                                   uikit::UITableViewCellAccessoryDisclosureIndicator);
                    return me;
                });
    cell.method("specifier", [](PSTableCellObject* self, SEL) { return self->specifier; });
    cell.method("setSpecifier:",
                [](PSTableCellObject* self, SEL, id specifier) { self->specifier = specifier; });
    cell.method("type", [](PSTableCellObject* self, SEL) { return self->type; });
    cell.method("control", [](PSTableCellObject* self, SEL) { return self->control; });
    cell.method("value", [](PSTableCellObject* self, SEL) { return self->value; });
    cell.method("setValue:", [](PSTableCellObject* self, SEL, id value) {
        self->value = value;
        // Only title-value and link-list rows show the value, in the detail label. Other kinds
        // just keep it.
        if (self->type == PSTitleValueCell || self->type == PSLinkListCell)
            send<void>(send<Ref<>>(self, OBJC_SEL("detailTextLabel")), OBJC_SEL("setText:"),
                       displayedValue(self->specifier, value));
    });
    // Updates only the label; the shown value stays until setValue: is sent again.
    cell.method("refreshCellContentsWithSpecifier:", [](PSTableCellObject* self, SEL, id specifier) {
        self->specifier = specifier;
        showLabel(self, specifier);
    });
    cell.method("cellTarget", [](PSTableCellObject* self, SEL) { return self->cellTarget.lock(); });
    cell.method("setCellTarget:", [](PSTableCellObject* self, SEL, id target) { self->cellTarget = target; });
    cell.method("cellAction", [](PSTableCellObject* self, SEL) { return self->cellAction; });
    cell.method("setCellAction:",
                [](PSTableCellObject* self, SEL, SEL action) { self->cellAction = action; });
    cell.method("preferredHeightForWidth:", [](PSTableCellObject*, SEL, CGFloat) { return kRowHeight; });
    cell.build();

    ClassBuilder control(rt, "PSControlTableCell", "PSTableCell");
    control.method(
        "initWithStyle:reuseIdentifier:specifier:",
        [](PSTableCellObject* self, SEL sel, NSInteger style, id reuseIdentifier, id specifier) -> Ref<> {
            Ref<> me = objc::sendSuper<Ref<>>(uikit::classNamed("PSControlTableCell"), self, sel, style,
                                              reuseIdentifier, specifier);
            auto* made = asPreferenceCell(me);
            if (!made)
                return me;
            // newControl is sent after the base init, so a subclass override supplies the control.
            // This class answers nil, which leaves a plain cell with no target, accessory or
            // selection change.
            made->control = send<Ref<>>(made, OBJC_SEL("newControl"));
            if (made->control) {
                // The cell itself is the control's target, so each value change runs
                // controlChanged:.
                send<void>(made->control, OBJC_SEL("addTarget:action:forControlEvents:"), made,
                           OBJC_SEL("controlChanged:"), uikit::UIControlEventValueChanged);
                send<void>(made, OBJC_SEL("setAccessoryView:"), made->control);
                send<void>(made, OBJC_SEL("setSelectionStyle:"), NSInteger{0});
            }
            return me;
        });
    control.method("newControl", [](PSTableCellObject*, SEL) -> Ref<> { return nullptr; });
    control.method("setControl:", [](PSTableCellObject* self, SEL, id c) { self->control = c; });
    control.method("controlValue", [](PSTableCellObject* self, SEL) { return self->value; });
    // controlValue is overridden by subclasses to read their control. This base version returns
    // the stored value unchanged.
    control.method("controlChanged:", [](PSTableCellObject* self, SEL, id) {
        self->value = send<Ref<>>(self, OBJC_SEL("controlValue"));
        setSpecifierValue(self->specifier, self->value);
    });
    control.build();

    ClassBuilder sw(rt, "PSSwitchTableCell", "PSControlTableCell");
    sw.method("newControl", [](PSTableCellObject*, SEL) {
        return uikit::allocInitWithFrame("UISwitch", CGRect{{0, 0}, {0, 0}});
    });
    sw.method("controlValue", [](PSTableCellObject* self, SEL) {
        // Wraps the switch's BOOL in a number, so the setter receives an object.
        return ns::num(static_cast<bool>(send<BOOL>(self->control, OBJC_SEL("isOn"))));
    });
    sw.method("setValue:", [](PSTableCellObject* self, SEL, id value) {
        self->value = value;
        // A nil value, or one that does not answer boolValue, turns the switch off. The change is
        // not animated.
        bool on = value && objc::objc_responds(value, OBJC_SEL("boolValue")) &&
                  send<BOOL>(value, OBJC_SEL("boolValue"));
        send<void>(self->control, OBJC_SEL("setOn:animated:"), on, false);
    });
    sw.build();

    ClassBuilder edit(rt, "PSEditableTableCell", "PSTableCell");
    edit.method(
        "initWithStyle:reuseIdentifier:specifier:",
        [](PSTableCellObject* self, SEL sel, NSInteger style, id reuseIdentifier, id specifier) -> Ref<> {
            Ref<> me = objc::sendSuper<Ref<>>(uikit::classNamed("PSEditableTableCell"), self, sel, style,
                                              reuseIdentifier, specifier);
            auto* made = asPreferenceCell(me);
            if (!made)
                return me;
            // The field is made directly rather than through newControl. No target is added; edits
            // come back through the delegate methods below.
            made->control = uikit::allocInitWithFrame("UITextField", kTextFieldFrame);
            send<void>(made->control, OBJC_SEL("setSecureTextEntry:"), made->type == PSSecureEditTextCell);
            send<void>(made->control, OBJC_SEL("setPlaceholder:"),
                       specifierProperty(specifier, "placeholder"));
            send<void>(made->control, OBJC_SEL("setDelegate:"), made);
            send<void>(made, OBJC_SEL("setAccessoryView:"), made->control);
            send<void>(made, OBJC_SEL("setSelectionStyle:"), NSInteger{0});
            return me;
        });
    edit.method("setValue:", [](PSTableCellObject* self, SEL, id value) {
        self->value = value;
        // Non-string values, such as numbers, leave the field empty.
        send<void>(self->control, OBJC_SEL("setText:"), ns::isString(value) ? value : nullptr);
    });
    // Return only dismisses the keyboard; saving happens in textFieldDidEndEditing:.
    edit.method("textFieldShouldReturn:", [](PSTableCellObject*, SEL, id field) -> BOOL {
        send<BOOL>(field, OBJC_SEL("resignFirstResponder"));
        return true;
    });
    edit.method("textFieldDidEndEditing:", [](PSTableCellObject* self, SEL, id field) {
        // Saves once editing ends, not on each keystroke, and passes the text as a string even for
        // numeric settings.
        self->value = send<Ref<>>(field, OBJC_SEL("text"));
        setSpecifierValue(self->specifier, self->value);
    });
    edit.build();
}

} // namespace preferences
