#pragma once
// Loading the code of a loadable bundle (a preference bundle) into the running process.
//
// A bundle is a folder NAME.bundle holding Info.plist, whose CFBundleExecutable names its code:
// a shared module exporting BrimoltBundleLoad(). Loading maps the module (once per device, see
// sim::ModuleCache) and calls the entry point once in the process, with the process current;
// the entry point defines the bundle's classes in the process's runtime and hands back the
// instance that holds the bundle's per-process values (or nullptr), kept until the process
// ends. The classes that appeared during the load belong to the bundle, so that a controller
// of it finds its own resources (PSListController's bundle).
#include "dyld/library_image.h"
#include "runtime/runtime.h"

#include <string>

namespace preferences {

// Loads the bundle at a device path into the running process unless it is loaded already.
// Answers whether its code is loaded; a bundle without Info.plist, executable or entry point,
// or whose module cannot be mapped, is reported in the syslog and not loaded.
bool loadBundleCode(const std::string& bundlePath);

// The device path of the bundle a class (or its nearest superclass that came from a bundle)
// was loaded from; "" when none did.
std::string bundlePathOfClass(objc::Class cls);

} // namespace preferences

// The entry point a bundle's module exports, spelled
//   BRIMOLT_BUNDLE_INITIALIZER { define the classes; return nullptr or the bundle's instance; }
extern "C" BRIMOLT_EXPORT dyld::LibraryInstance* BrimoltBundleLoad();
using BrimoltBundleLoadFunction = dyld::LibraryInstance* (*)();

#define BRIMOLT_BUNDLE_INITIALIZER extern "C" BRIMOLT_EXPORT dyld::LibraryInstance* BrimoltBundleLoad()
