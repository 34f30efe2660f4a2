#pragma once
// The loader of injected libraries. When a process starts (after the app registered its
// classes, before the app's main), it looks at /Library/MobileSubstrate/DynamicLibraries/,
// takes every NAME.dylib in byte-wise ascending order of file name ("BRTChatProtection"
// before "BrimoltColor"), asks NAME.plist's filter (library_filter.h) whether the library
// belongs in this process, maps the module and calls its BrimoltLibraryLoad() with the
// process current. The instance it returns lives as long as the process.
//
// Module static initializers run once per device (when the module is first mapped); what a
// library does per process belongs in BrimoltLibraryLoad. A library that cannot be mapped,
// or has no entry point, is reported in the syslog and skipped; an initializer that crashes
// crashes the process, as on the device.
#include <string>
#include <vector>

namespace sim {

class Device;
class Process;

class Loader {
  public:
    static constexpr const char* kLibraryFolder = "/Library/MobileSubstrate/DynamicLibraries";

    explicit Loader(Device& device) : device_(device) {}

    // The libraries in load order: device paths of the .dylib files.
    std::vector<std::string> libraries() const;
    // Loads the matching libraries into `p`, which must be the current process.
    void loadInto(Process& p);

  private:
    bool belongsIn(const std::string& dylib, Process& p);
    Device& device_;
};

} // namespace sim
