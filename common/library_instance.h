#pragma once
// A library's process-wide values live in its instance for the running process (one per
// simulated process). C callbacks that the platform calls without an observer (the Darwin
// centre's) find the instance of the process they run in here.
#include "device/process.h"

namespace brimolt {

template <class Library> struct LibraryInstanceSlot { Library* instance = nullptr; };

// Records `library` as the running process's instance of its class.
template <class Library> void setCurrentLibrary(Library* library) {
    if (sim::Process* p = sim::currentProcess())
        p->state<LibraryInstanceSlot<Library>>().instance = library;
}

// The running process's instance of a library, or nullptr.
template <class Library> Library* currentLibrary() {
    sim::Process* p = sim::currentProcess();
    auto* slot = p ? p->existingState<LibraryInstanceSlot<Library>>() : nullptr;
    return slot ? slot->instance : nullptr;
}

} // namespace brimolt
