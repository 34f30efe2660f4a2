#pragma once
// Driving preference rows from outside, for tests and the simulator: the switch of the row
// that shows a label, found on the screen of the driver's process.
#include "uikit/automation.h"

#include <string_view>

namespace preferences::automation {

// Whether the switch of the row labelled `label` is on; AutomationError when no row with a
// switch shows that label.
bool rowSwitchIsOn(uikit::automation::Driver& driver, std::string_view label);

// Taps the switch of the row labelled `label` when it is not already in the wanted state.
void setRowSwitch(uikit::automation::Driver& driver, std::string_view label, bool on);

} // namespace preferences::automation
