// The preference bundle's code: when the Settings application loads the bundle, its classes
// are defined in that process's runtime. The panes keep no process-wide values.
#include "prefpane/pane_classes.h"

#include "preferences/loadable_bundle.h"

BRIMOLT_BUNDLE_INITIALIZER {
    brimolt::prefpane::defineSwitchCellClass();
    brimolt::prefpane::defineHeaderCellClasses();
    brimolt::prefpane::definePaneClasses();
    return nullptr;
}
