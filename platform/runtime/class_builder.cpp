/*
 * Defines classes in a runtime and runs the registered framework installers. A ClassBuilder
 * creates a class pair or wraps an existing class, adds ivars and methods, and registers the class
 * in build. Instance methods go onto the class and class methods onto its isa. Installers collect
 * in a process-wide registry kept in rank order, and installFrameworks runs a snapshot of them
 * against one runtime.
 */
#include "class_builder.h"

#include "runtime_internals.h"

#include <algorithm>
#include <mutex>

namespace objc {

ClassBuilder::ClassBuilder(Runtime& rt, const char* name, const char* superclassName) : rt_(rt) {
    Class super = superclassName ? rt.getClass(superclassName) : nullptr;
    // A null superclassName makes a root class; naming a class that is not defined yet crashes.
    if (superclassName && !super)
        throw Crash(std::string("superclass ") + superclassName + " of " + name + " is not defined");
    cls_ = rt.state().createClassPair(super, name);
    // createClassPair returns null when the name is already taken.
    if (!cls_)
        throw Crash(std::string("class ") + name + " is defined twice");
}

ClassBuilder::ClassBuilder(Runtime& rt, Class existing) : rt_(rt), cls_(existing) {}

ClassBuilder& ClassBuilder::ivar(const char* name, const char* types, IvarOwnership own, std::size_t size) {
    class_addIvar(cls_, name, size, 3, types, own);
    return *this;
}

void ClassBuilder::add(Class target, const char* sel, IMP imp, const std::string& types) {
    // class_replaceMethod also overwrites an existing implementation, so a later method() for the
    // same selector wins.
    class_replaceMethod(target, sel_registerName(sel), imp, types.c_str());
}

Class ClassBuilder::build() {
    rt_.state().registerClass(cls_);
    return cls_;
}

namespace {
struct Registry {
    std::mutex mutex;
    std::vector<FrameworkInstaller> installers;
};
Registry& registry() {
    // The registry is never destroyed, so registering from static initialisers is not affected by
    // destruction order.
    static auto* r = new Registry;
    return *r;
}
} // namespace

void registerFramework(FrameworkInstaller f) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.installers.push_back(f);
    // A stable sort keeps registration order among installers of equal rank.
    std::stable_sort(
        r.installers.begin(), r.installers.end(),
        [](const FrameworkInstaller& a, const FrameworkInstaller& b) { return a.rank < b.rank; });
}

void installFrameworks(Runtime& rt) {
    std::vector<FrameworkInstaller> list;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        // The installers are copied under the lock and run after it is released.
        list = r.installers;
    }
    RuntimeScope scope(&rt);
    for (auto& f : list)
        f.install(rt);
}

} // namespace objc
