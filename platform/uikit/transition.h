#pragma once
// Transitions on the device clock. An animated transition (push, pop, presentation,
// dismissal, alert dismissal) ends kAnimatedTransitionSeconds after it starts; one without
// animation ends at the next turn of the main queue. What waits for the end (appearance
// callbacks that end a transition, completion blocks) runs then.
#include <functional>
#include <optional>

namespace uikit {

struct UIKitState;

void scheduleTransitionEnd(bool animated, std::function<void()> atEnd);

// When the earliest transition in flight of a process ends; nullopt when none is.
std::optional<double> nextTransitionEnd(const UIKitState& state);

} // namespace uikit
