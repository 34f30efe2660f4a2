#pragma once
// The screen of the app in front as the simulator shows and touches it, through UIKit's
// automation driver; the driver's refusals (no such view, no alert) become step failures.
#include "uikit/automation.h"

#include <functional>
#include <string>

namespace sim {
class Process;
}

namespace brimoltsim {

class Session;

// The app's screen as text: its windows' view trees, indented, with frames, titles, colours,
// the controllers on screen and the alerts waiting.
std::string screenText(sim::Process& app);

// Runs an action of the driver on the app in front. Throws StepFailure with the driver's
// reason when the action cannot start.
void actOnScreen(Session& session, const std::function<void(uikit::automation::Driver&)>& action);

} // namespace brimoltsim
