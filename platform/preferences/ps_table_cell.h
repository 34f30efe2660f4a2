#pragma once
// The cells of preference lists:
//   PSTableCell          a row showing its specifier's label (and, for a title-value row, its
//                        value as detail text; link rows show a disclosure indicator);
//   PSControlTableCell   a row with a control as its accessory: a change of the control's
//                        value is handed to the specifier's setter (controlChanged:);
//   PSSwitchTableCell    the control is a UISwitch, its value a boolean number;
//   PSEditableTableCell  a text field (secure for PSSecureEditTextCell rows): the text is
//                        handed to the setter when editing ends.
// Every cell is made with initWithStyle:reuseIdentifier:specifier:, the initializer
// subclasses in preference bundles override.
#include "uikit/ui_table_view_cell.h"

namespace preferences {

struct PSTableCellObject : uikit::UITableViewCellObject {
    objc::Ref<> specifier;
    objc::Ref<> value;
    objc::Ref<> control;
    objc::NSInteger type = 0;
    objc::Weak<> cellTarget; // not owned
    objc::SEL cellAction = nullptr;
};

inline PSTableCellObject* asPreferenceCell(objc::id obj) {
    return objc::native_cast<PSTableCellObject>(obj);
}

// The class that shows a row of this kind when the row names none of its own.
const char* defaultCellClassName(objc::NSInteger cellType);

void installTableCellClasses(objc::Runtime& rt);

} // namespace preferences
