// Commands for the Settings application's preference rows: turning the switch of a row on or
// off, and checking which way it stands.
#include "command_table.h"
#include "screen_view.h"
#include "script.h"
#include "script_error.h"
#include "session.h"

#include "preferences/row_automation.h"

namespace brimoltsim {
namespace {

// Used as the check of both commands, so any word other than the exact lowercase "on" or "off",
// such as "On" or "yes", fails before the line runs.
void checkOnOff(const Arguments& a) {
    if (a[1] != "on" && a[1] != "off")
        throw StepFailure("\"" + a[1] + "\" is neither on nor off");
}

void runSwitch(Session& s, const Arguments& a) {
    actOnScreen(s, [&](uikit::automation::Driver& d) {
        // The row is found by its label in the app in front, and actOnScreen lets the device
        // settle once the switch has changed.
        preferences::automation::setRowSwitch(d, a[0], a[1] == "on");
    });
}

void runExpectSwitch(Session& s, const Arguments& a) {
    bool on = false;
    actOnScreen(s,
                [&](uikit::automation::Driver& d) { on = preferences::automation::rowSwitchIsOn(d, a[0]); });
    // The failure reports the state actually found, so "expect switch Sounds on" against an off
    // switch says it is off.
    if (on != (a[1] == "on"))
        throw StepFailure("the switch of " + quoteWord(a[0]) + " is " + (on ? "on" : "off"));
}

} // namespace

void addPreferenceCommands(CommandTable& t) {
    t.add({
        .name = "switch",
        .usage = "<row label> on|off",
        .summary = "turns the switch of the preference row showing the label on or off",
        .minArgs = 2,
        .maxArgs = 2,
        .check = checkOnOff,
        .run = runSwitch,
    });
    t.add({
        .name = "expect switch",
        .usage = "<row label> on|off",
        .summary = "the switch of the preference row showing the label is on or off",
        .minArgs = 2,
        .maxArgs = 2,
        .check = checkOnOff,
        .run = runExpectSwitch,
    });
}

} // namespace brimoltsim
