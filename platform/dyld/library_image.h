#pragma once
// What an injected library's image offers the loader: its initializer.
//
// The loader maps a library into every process whose filter it matches and runs the library's
// initializer there once, with that process current, before the app's own code runs (on the
// device, the constructor of the image each process maps for itself). The values the library
// keeps for that process live in the object the initializer returns, the library's instance in
// the process, which is destroyed when the process ends, before its classes go. An initializer
// that keeps nothing returns nullptr.
//
//   class MyLibrary : public dyld::LibraryInstance { ... };
//   BRIMOLT_LIBRARY_INITIALIZER { return new MyLibrary; }
//
// The initializer is exported by name even from a module built with hidden symbols. Statics the
// library's code keeps for its process belong in its instance or in a ProcessStatic
// (dyld/process_static.h).

namespace dyld {

struct LibraryInstance {
    virtual ~LibraryInstance() = default;
};

} // namespace dyld

#define BRIMOLT_EXPORT __attribute__((visibility("default")))

// The initializer, looked up by name (declared here for its type).
extern "C" BRIMOLT_EXPORT dyld::LibraryInstance* BrimoltLibraryLoad();
using BrimoltLibraryLoadFunction = dyld::LibraryInstance* (*)();

#define BRIMOLT_LIBRARY_INITIALIZER extern "C" BRIMOLT_EXPORT dyld::LibraryInstance* BrimoltLibraryLoad()
