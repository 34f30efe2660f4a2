#include "device/module_cache.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <system_error>

namespace sim {

namespace fs = std::filesystem;

ModuleCache::ModuleCache(fs::path cacheFolder) : folder_(std::move(cacheFolder)) {
    std::error_code ec;
    fs::remove_all(folder_, ec); // copies of an earlier boot of this root
    fs::create_directories(folder_);
}

ModuleCache::~ModuleCache() {
    for (auto it = handles_.rbegin(); it != handles_.rend(); ++it)
        dlclose(*it);
}

void* ModuleCache::open(const fs::path& hostFile, std::string& error) {
    struct stat st {};
    if (::stat(hostFile.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "no such file: " + hostFile.string();
        return nullptr;
    }
    Identity identity{st.st_dev, st.st_ino, st.st_size,
                      static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
    std::lock_guard lock(mutex_);
    if (auto it = mapped_.find(identity); it != mapped_.end())
        return it->second;
    // The host's linker answers a module it already maps when the name or the file identity
    // matches; a fresh copy under a fresh name is a new module. Should it still answer an
    // old one (a file identity reused), another copy is taken.
    for (int attempt = 0; attempt < 4; ++attempt) {
        fs::path dir = folder_ / std::to_string(next_++);
        std::error_code ec;
        fs::create_directories(dir, ec);
        fs::path copy = dir / hostFile.filename();
        if (!fs::copy_file(hostFile, copy, fs::copy_options::overwrite_existing, ec)) {
            error = "cannot copy " + hostFile.string() + ": " + ec.message();
            return nullptr;
        }
        void* handle = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            error = why ? why : "dlopen failed";
            return nullptr;
        }
        struct link_map* map = nullptr;
        if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name &&
            copy == fs::path(map->l_name)) {
            mapped_.emplace(identity, handle);
            handles_.push_back(handle);
            return handle;
        }
        dlclose(handle);
    }
    error = "the host's dynamic linker keeps answering another module for " + hostFile.string();
    return nullptr;
}

void* ModuleCache::symbol(void* module, const char* name) {
    return module ? dlsym(module, name) : nullptr;
}

} // namespace sim
