#pragma once
// What an injected library module offers the loader.
//
// A library is a shared module installed as /Library/MobileSubstrate/DynamicLibraries/NAME.dylib.
// When a process starts and the library's filter matches it, the loader maps the module and
// calls its entry point once in that process, with the process current; this is the
// library's initializer. The instance it hands back holds the library's process-wide values
// for that process: two processes loading one module each get their own instance, and the
// instance is destroyed when its process ends. Returning nullptr is allowed (no state).
//
//   #include "device/library.h"
//   extern "C" sim::LoadedLibrary* BrimoltLibraryLoad() { return new MyLibrary; }
//
// (the declaration below exports the definition even from a module built with hidden symbols).

namespace sim {

struct LoadedLibrary {
    virtual ~LoadedLibrary() = default;
};

} // namespace sim

#define BRIMOLT_EXPORT __attribute__((visibility("default")))

// The entry point a library module exports (looked up by name; declared here for its type).
extern "C" BRIMOLT_EXPORT sim::LoadedLibrary* BrimoltLibraryLoad();
using BrimoltLibraryLoadFunction = sim::LoadedLibrary* (*)();
