/*
 * Records each transition's end time in state->transitionEnds and queues its completion after the
 * same delay, so nextTransitionEnd reports the earliest end still pending. The queued work removes
 * its entry before calling atEnd. Without a process, atEnd runs at once and nothing is recorded.
 */
#include "uikit/transition.h"

#include "uikit/constants.h"
#include "uikit/process_link.h"
#include "uikit/uikit_state.h"

namespace uikit {

void scheduleTransitionEnd(bool animated, std::function<void()> atEnd) {
    UIKitState* state = processState();
    if (!state) {
        atEnd();
        return;
    }
    double delay = animated && state->animationsEnabled ? kAnimatedTransitionSeconds : 0;
    double end = deviceNow() + delay;
    state->transitionEnds.insert(end);
    enqueueMain(
        [state, end, atEnd = std::move(atEnd)] {
            if (auto it = state->transitionEnds.find(end); it != state->transitionEnds.end())
                state->transitionEnds.erase(it);
            atEnd();
        },
        delay);
}

std::optional<double> nextTransitionEnd(const UIKitState& state) {
    if (state.transitionEnds.empty())
        return std::nullopt;
    return *state.transitionEnds.begin();
}

} // namespace uikit
