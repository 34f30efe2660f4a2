#pragma once
// A library's process-wide values live in its instance for the running process (one per
// simulated process). C callbacks that the platform calls without an observer (the Darwin
// centre's) find the instance of the process they run in here.
#include "dyld/process_static.h"

namespace brimolt {

// The running process's instance of a library, per library class.
template <class Library> inline dyld::ProcessStatic<Library*> processLibraryInstance;

// Records `library` as the running process's instance of its class.
template <class Library> void setCurrentLibrary(Library* library) {
    if (Library** instance = processLibraryInstance<Library>.get())
        *instance = library;
}

// The running process's instance of a library, or nullptr.
template <class Library> Library* currentLibrary() {
    Library** instance = processLibraryInstance<Library>.existing();
    return instance ? *instance : nullptr;
}

} // namespace brimolt
