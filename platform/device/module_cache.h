#pragma once
// Maps executable and library modules into the host process for a device.
//
// Each distinct module file (by file identity and modification) is mapped once per device,
// from a private copy below the device's root (<root>/.brimolt/modules/<n>/<file name>):
// two files of one name, or a file replaced by a newer one, never meet in the host's
// dynamic linker, which would otherwise hand back the module it already mapped under that
// name. Processes of one device that load one module share the mapping (and its globals);
// what is per process lives in the library's instance. Modules stay mapped until the device
// goes away.
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace sim {

class ModuleCache {
  public:
    explicit ModuleCache(std::filesystem::path cacheFolder);
    ~ModuleCache(); // unmaps every module
    ModuleCache(const ModuleCache&) = delete;
    ModuleCache& operator=(const ModuleCache&) = delete;

    // The module at a host path, mapped with RTLD_NOW | RTLD_LOCAL; nullptr with `error`
    // set when it cannot be mapped.
    void* open(const std::filesystem::path& hostFile, std::string& error);
    // A symbol of a mapped module, or nullptr.
    static void* symbol(void* module, const char* name);

  private:
    using Identity =
        std::tuple<unsigned long long, unsigned long long, long long, long long>; // dev, ino, size, mtime
    std::filesystem::path folder_;
    std::mutex mutex_;
    std::map<Identity, void*> mapped_;
    std::vector<void*> handles_;
    unsigned next_ = 0;
};

} // namespace sim
