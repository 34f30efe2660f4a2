/*
 * Finds the libraries in the device's injection folder and loads those whose filter accepts a
 * process. libraries lists the candidates in order, and belongsIn reads each one's plist and
 * builds the process's traits for LibraryFilter. loadInto then maps the module through the
 * device's module cache and hands the entry point's instance to the process.
 */
#include "device/loader.h"

#include "device/device.h"
#include "device/library_filter.h"
#include "dyld/library_image.h"

#include "plist/reader.hpp"
#include "plist/value.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

namespace sim {

namespace fs = std::filesystem;

std::vector<std::string> Loader::libraries() const {
    std::vector<std::string> names;
    std::error_code ec;
    fs::path folder = device_.hostPath(kLibraryFolder);
    // A folder that cannot be read, or an error while iterating, ends the list with what was found
    // so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        // Only names longer than the suffix count, so a file named just ".dylib" is skipped.
        if (name.size() <= 6 || name.compare(name.size() - 6, 6, ".dylib") != 0)
            continue;
        // The check goes through hostPath, so a link is judged by what it resolves to inside the
        // root.
        if (!fs::is_regular_file(device_.hostPath(std::string(kLibraryFolder) + "/" + name), ec))
            continue;
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end()); // std::string compares bytes as unsigned char
    // Sorting bare file names before adding the shared folder prefix gives the same order as
    // sorting the full paths.
    for (auto& n : names)
        n = std::string(kLibraryFolder) + "/" + n;
    return names;
}

bool Loader::belongsIn(const std::string& dylib, Process& p) {
    // Swaps the ".dylib" suffix, which libraries() guarantees, for ".plist": Foo.dylib pairs with
    // Foo.plist.
    std::string plistPath = dylib.substr(0, dylib.size() - 6) + ".plist";
    fs::path host = device_.hostPath(plistPath);
    std::error_code ec;
    if (!fs::exists(host, ec))
        return true; // no filter: everywhere
    std::ifstream in(host, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto parsed = plist::parse(std::as_bytes(std::span(bytes.data(), bytes.size())));
    std::string error = parsed.error;
    std::optional<LibraryFilter> filter;
    if (parsed.value)
        filter = LibraryFilter::fromPlist(*parsed.value, error);
    // A parse error and a refused filter both leave error set by the step that failed, and the
    // library is skipped for this process.
    if (!filter) {
        device_.log(&p, "MS:Error: " + plistPath + ": " + error);
        return false;
    }
    ProcessTraits traits;
    traits.loadedBundles = {"com.apple.Foundation", "com.apple.CoreFoundation", "com.apple.UIKit"};
    if (!p.bundleIdentifier().empty())
        traits.loadedBundles.push_back(p.bundleIdentifier());
    traits.executableName = p.name();
    traits.hasClass = [&p](const std::string& name) { return p.runtime().getClass(name) != nullptr; };
    traits.coreFoundationVersion = device_.profile().coreFoundationVersion;
    return filter->matches(traits);
}

void Loader::loadInto(Process& p) {
    for (const auto& dylib : libraries()) {
        // A library's initializer may end the process; the remaining libraries are then not
        // loaded.
        if (!p.isRunning())
            return;
        if (!belongsIn(dylib, p))
            continue;
        device_.log(&p, "MS:Notice: Loading: " + dylib);
        std::string error;
        void* module = device_.modules().open(device_.hostPath(dylib), error);
        if (!module) {
            device_.log(&p, "MS:Error: dlopen(" + dylib + "): " + error);
            continue;
        }
        auto entry =
            reinterpret_cast<BrimoltLibraryLoadFunction>(ModuleCache::symbol(module, "BrimoltLibraryLoad"));
        if (!entry) {
            device_.log(&p, "MS:Error: " + dylib + " has no entry point BrimoltLibraryLoad");
            continue;
        }
        p.adoptLibrary(std::unique_ptr<dyld::LibraryInstance>(entry()));
    }
}

} // namespace sim
