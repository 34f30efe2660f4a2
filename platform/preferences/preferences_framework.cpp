// Installs the Preferences framework's classes into each new runtime, superclasses first.
#include "preferences/color_picker.h"
#include "preferences/ps_list_controller.h"
#include "preferences/ps_specifier.h"
#include "preferences/ps_table_cell.h"

#include "runtime/class_builder.h"

namespace preferences {

namespace {

void installPreferences(objc::Runtime& rt) {
    installSpecifierClass(rt);
    installTableCellClasses(rt);
    installViewControllerClasses(rt);
    installColorPickerClass(rt);
}

} // namespace

BRIMOLT_FRAMEWORK("Preferences", 40, installPreferences);

} // namespace preferences
