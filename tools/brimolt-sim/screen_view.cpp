/*
 * Wraps UIKit's automation driver for the app in front and turns its AutomationError into
 * StepFailure. screenText strips trailing line feeds from the dump. actOnScreen lets the session
 * settle only after an action that did not throw.
 */
#include "screen_view.h"

#include "script_error.h"
#include "session.h"

namespace brimoltsim {

std::string screenText(sim::Process& app) {
    try {
        std::string text = uikit::automation::Driver(app).dump();
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    } catch (const uikit::automation::AutomationError& e) {
        throw StepFailure(e.what());
    }
}

void actOnScreen(Session& session, const std::function<void(uikit::automation::Driver&)>& action) {
    uikit::automation::Driver driver(session.frontProcess());
    try {
        action(driver);
    } catch (const uikit::automation::AutomationError& e) {
        throw StepFailure(std::string(e.what()) + " in " + driver.process().name());
    }
    session.settle();
}

} // namespace brimoltsim
