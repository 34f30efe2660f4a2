// A test library: logs its loading and unloading per process, and offers the process a
// counter kept in its per-process instance (class ProbeCounter, +bump).
#include "device/device.h"
#include "dyld/library_image.h"
#include "runtime/class_builder.h"

#include <dlfcn.h>

#include <filesystem>

namespace {

// Initializers run in this mapping of the module (shared by the device's processes).
int mappingLoads = 0;

std::string installedName() {
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&installedName), &info);
    return info.dli_fname ? std::filesystem::path(info.dli_fname).filename().string() : "?";
}

void log(const std::string& text) {
    sim::currentDevice()->log(sim::currentProcess(), text);
}

struct ProbeLibrary : dyld::LibraryInstance {
    std::string name = installedName();
    long counter = 0;

    ProbeLibrary() {
        ++mappingLoads;
        log("probe loaded " + name + " (load " + std::to_string(mappingLoads) + " of this mapping)");
        objc::Runtime& rt = objc::Runtime::require();
        if (!rt.getClass("ProbeCounter")) {
            objc::ClassBuilder(rt, "ProbeCounter", "NSObject")
                .classMethod("bump", [this](objc::id, objc::SEL) -> objc::NSInteger { return ++counter; })
                .build();
        }
    }
    ~ProbeLibrary() override { log("probe unloaded " + name); }
};

} // namespace

BRIMOLT_LIBRARY_INITIALIZER {
    return new ProbeLibrary;
}
