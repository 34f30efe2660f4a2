// Process statics live with the simulated process, among its per-process state.
#include "dyld/process_static.h"

#include "device/process.h"

namespace dyld::detail {

void* processValue(const void* key, void* (*make)(), void (*destroy)(void*)) {
    sim::Process* process = sim::currentProcess();
    return process ? process->stateFor(key, make, destroy) : nullptr;
}

void* existingProcessValue(const void* key) {
    sim::Process* process = sim::currentProcess();
    return process ? process->existingStateFor(key) : nullptr;
}

} // namespace dyld::detail
