#pragma once
// What Foundation keeps per simulated process: the shared instances the platform hands out
// (default notification centre, file manager, main bundle, main operation queue, NSNull) and
// the bundles made by path.
//
// Inside a process this lives with the process (sim::Process::state) and goes away with it.
// Outside one (plain framework tests with a runtime of their own) it is kept per runtime for
// the rest of the program: a runtime cannot announce its end, so the instances of a runtime
// that is gone are set aside, never touched again, when a new runtime takes its place.
#include "runtime/runtime.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace ns {

struct FoundationState {
    std::recursive_mutex mutex;
    objc::Ref<> notificationCenter;
    objc::Ref<> fileManager;
    objc::Ref<> mainQueue;
    objc::Ref<> null;
    objc::Ref<> mainBundle;
    bool mainBundleLooked = false;
    std::unordered_map<std::string, objc::Ref<>> bundlesByPath;
};

// The state of the running process (or of the current runtime outside a process). A crash
// when no runtime is current.
FoundationState& foundationState();

// Called when Foundation is installed into a new runtime.
void foundationStateRuntimeStarted(objc::Runtime& rt);

// The shared instance in `slot`, made by `make` on first use.
template <class Make> objc::Ref<> sharedInstance(objc::Ref<> FoundationState::*slot, Make make) {
    FoundationState& state = foundationState();
    std::lock_guard lock(state.mutex);
    objc::Ref<>& value = state.*slot;
    if (!value)
        value = make();
    return value;
}

} // namespace ns
