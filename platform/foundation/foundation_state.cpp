/*
 * Finds the FoundationState for the caller. A running process owns its own; outside a process, one
 * is made on first use per runtime, in a process-wide table guarded by a mutex. When Foundation is
 * installed into a runtime, any state already keyed by that runtime's address is moved to the
 * retired list, so the new runtime starts empty.
 */
#include "foundation/foundation_state.h"

#include "device/process.h"

#include <memory>
#include <vector>

namespace ns {

namespace {

struct DetachedStates {
    std::mutex mutex;
    std::unordered_map<objc::Runtime*, std::unique_ptr<FoundationState>> byRuntime;
    // States of runtimes that have gone away: kept, never touched, since releasing their
    // objects would need the runtime.
    std::vector<std::unique_ptr<FoundationState>> retired;
};

DetachedStates& detached() {
    // Allocated and never deleted, so retired states are not destroyed even at program exit.
    static auto* states = new DetachedStates;
    return *states;
}

} // namespace

FoundationState& foundationState() {
    if (sim::Process* process = sim::currentProcess())
        return process->state<FoundationState>();
    objc::Runtime& rt = objc::Runtime::require();
    auto& d = detached();
    std::lock_guard lock(d.mutex);
    // operator[] inserts an empty slot for a runtime seen for the first time, and the state is
    // then made in it.
    auto& slot = d.byRuntime[&rt];
    if (!slot)
        slot = std::make_unique<FoundationState>();
    return *slot;
}

void foundationStateRuntimeStarted(objc::Runtime& rt) {
    auto& d = detached();
    std::lock_guard lock(d.mutex);
    auto it = d.byRuntime.find(&rt);
    if (it == d.byRuntime.end())
        return;
    d.retired.push_back(std::move(it->second));
    d.byRuntime.erase(it);
}

} // namespace ns
