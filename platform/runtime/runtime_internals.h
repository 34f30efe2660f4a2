#pragma once
// The runtime's own bookkeeping: method records, the parts of a class that only the runtime
// reads (its method table, cache, instance variables, subclasses), the runtime's lock and
// tables, and the look-ups through a class's cache. Only the runtime's files and the hooking
// API include it; everything else uses runtime.h.
#include "method_cache.h"
#include "runtime.h"

#include <mutex>
#include <unordered_map>

#pragma GCC visibility push(default)

namespace objc {

struct MethodRecord {
    SEL selector;
    Types types;
    // The implementation as sends run it: the one installed, or its mismatch stand-in when its
    // C++ signature does not fit `types` (method_getImplementation answers the installed one).
    std::atomic<IMP> imp;
    Class owner;
    // MSHookMessageEx put its replacement here (over the class's own method, or as the
    // class's method over an inherited one). Written and read under the runtime's lock.
    bool replacedByHook = false;
};

// What the runtime keeps for a class beyond what runtime.h shows.
class ClassInternals : public ClassRecord {
  public:
    bool registered = false;
    NativeFactory factory = nullptr; // inherited from the nearest class that has one
    std::size_t instanceSize = 0;    // bytes of instance-variable storage, superclasses included
    std::vector<std::unique_ptr<IvarRecord>> ivars;
    std::unordered_map<SEL, std::unique_ptr<MethodRecord>> methods;
    std::vector<Class> subclasses;
    std::atomic<MethodCache*> cache{nullptr};
    // The tombstone class that this class's freed instances take (made at the first one), and
    // for a tombstone class, the class whose instances it stands for.
    std::atomic<Class> zombieClass{nullptr};
    Class zombieOf = nullptr;
};
// Every class is made by the runtime as a ClassInternals.
inline ClassInternals* internals(Class cls) {
    return static_cast<ClassInternals*>(cls);
}

struct Runtime::State {
    explicit State(Runtime& owner);
    ~State();

    Runtime& runtime;
    // Every change of classes and methods, and every fill of a class's cache, is made under it.
    mutable std::recursive_mutex mutex;
    std::unordered_map<std::string, Class> classes;
    std::vector<std::unique_ptr<ClassInternals>> owned;
    std::vector<std::unique_ptr<ImpRecord>> imps;
    std::unordered_map<Class, IMP> superForwarders;
    std::unordered_map<IMP, IMP> mismatchStandIns;
    std::vector<MethodCache*> retired;
    MethodCache* empty;
    IMP forward = nullptr;
    // Freed objects: their storage holds a tombstone until the runtime goes.
    std::mutex zombiesMutex;
    std::vector<Object*> zombies;

    Class createClassPair(Class superclass, std::string_view name);
    void registerClass(Class cls);
    // After a change of the methods `cls` answers: it and the classes below it take new
    // dispatch stamps and empty caches.
    void methodsChanged(Class cls);
    void retireCache(MethodCache* c);
    // The tombstone class of `cls`'s freed instances, "_NSZombie_" and its name; nullptr when
    // that name is taken.
    Class zombieClassFor(Class cls);
};

// What look-ups answer when no class in the chain has the method: its implementation
// forwards, i.e. crashes.
extern MethodRecord noMethodRecord;
inline Method noMethod() {
    return &noMethodRecord;
}

// Method look-up through the class's cache; noMethod() when nothing answers. The probe of
// the cache is inline; a miss looks the class chain up and fills the cache.
Method objc_lookUpMethodUncached(Class cls, SEL sel);
inline Method objc_lookUpMethod(Class cls, SEL sel) {
    if (!cls) [[unlikely]]
        return noMethod();
    if (Method m = internals(cls)->cache.load(std::memory_order_acquire)->find(sel)) [[likely]]
        return m;
    return objc_lookUpMethodUncached(cls, sel);
}

} // namespace objc

#pragma GCC visibility pop
