/*
 * Loads a bundle's code at most once per process and records which runtime classes its entry point
 * defined, so that a class can later be mapped back to its bundle path. Per-process state holds
 * both the set of loaded paths and the map from class to path.
 */
#include "preferences/loadable_bundle.h"

#include "device/device.h"
#include "foundation/ns.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace preferences {

using objc::Class;
using objc::Ref;
using objc::send;

namespace {

struct LoadedBundles {
    std::set<std::string> loaded;
    std::map<Class, std::string> classBundles;
};

std::string executableOf(const std::string& bundlePath) {
    // A missing or non-dictionary Info.plist, or a CFBundleExecutable that is not a string, yields
    // an empty name, which the caller reports.
    Ref<> info = send<Ref<>>(objc::objc_getClass("NSDictionary"), OBJC_SEL("dictionaryWithContentsOfFile:"),
                             ns::str(bundlePath + "/Info.plist"));
    Ref<> name = ns::isDictionary(info) ? ns::get(info, "CFBundleExecutable") : nullptr;
    std::string text = ns::isString(name) ? ns::toStd(name) : std::string();
    // The executable lies in the bundle's own folder.
    if (text.empty() || text == "." || text == ".." || text.find('/') != std::string::npos)
        return {};
    return text;
}

} // namespace

bool loadBundleCode(const std::string& bundlePath) {
    sim::Process* process = sim::currentProcess();
    if (!process)
        return false;
    LoadedBundles& bundles = process->state<LoadedBundles>();
    // A repeat load answers true without opening the module again.
    if (bundles.loaded.count(bundlePath))
        return true;
    sim::Device& device = process->device();
    std::string executable = executableOf(bundlePath);
    if (executable.empty()) {
        device.log(process, "Error loading " + bundlePath + ": no bundle executable");
        return false;
    }
    std::string error;
    void* module = device.modules().open(device.hostPath(bundlePath + "/" + executable), error);
    if (!module) {
        device.log(process, "Error loading " + bundlePath + "/" + executable + ": " + error);
        return false;
    }
    auto entry =
        reinterpret_cast<BrimoltBundleLoadFunction>(sim::ModuleCache::symbol(module, "BrimoltBundleLoad"));
    if (!entry) {
        device.log(process, "Error loading " + bundlePath + ": no entry point BrimoltBundleLoad");
        return false;
    }
    objc::Runtime& rt = process->runtime();
    // Sorted so that each class present after the load can be checked by binary search. Any class
    // not present before belongs to the bundle.
    std::vector<Class> before = rt.allClasses();
    std::sort(before.begin(), before.end());
    // Marked as loaded before the entry point runs, so a nested load of the same path from inside
    // it returns at once instead of running it again.
    bundles.loaded.insert(bundlePath);
    // The process takes ownership of the returned instance, which may be null.
    process->adoptLibrary(std::unique_ptr<dyld::LibraryInstance>(entry()));
    for (Class cls : rt.allClasses())
        if (!std::binary_search(before.begin(), before.end(), cls))
            bundles.classBundles[cls] = bundlePath;
    return true;
}

std::string bundlePathOfClass(Class cls) {
    sim::Process* process = sim::currentProcess();
    auto* bundles = process ? process->existingState<LoadedBundles>() : nullptr;
    if (!bundles)
        return {};
    // The nearest class in the superclass chain that came from a bundle decides. A subclass
    // defined outside any bundle therefore still finds its superclass's bundle.
    for (Class c = cls; c; c = objc::class_getSuperclass(c))
        if (auto it = bundles->classBundles.find(c); it != bundles->classBundles.end())
            return it->second;
    return {};
}

} // namespace preferences
