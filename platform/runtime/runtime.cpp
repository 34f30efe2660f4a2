/*
 * Keeps the runtime's core: interned selectors and normalized type strings, the thread's current
 * runtime, class pairs, method look-up through per-class caches, and the platform's C functions.
 * Every change of methods takes the state's mutex, gives the affected classes new dispatch stamps
 * and swaps their cache tables for the shared empty one; replaced tables are kept until the state
 * is destroyed. objc_resolve reads a class's table without a lock, then the method's
 * implementation, then checks that the table is still the class's, and falls back to a locked
 * look-up that also fills the table. objc_resolveCaching further fills a call site's send cache,
 * keyed by a dispatch stamp, only when the implementation fits the call exactly.
 */
#include "runtime_internals.h"

#include <algorithm>
#include <cstring>
#include <shared_mutex>

namespace objc {

const char* archName(Arch a) {
    switch (a) {
    case Arch::armv7:
        return "armv7";
    case Arch::armv7s:
        return "armv7s";
    case Arch::arm64:
        return "arm64";
    }
    // Reached only for an Arch value outside the three named cases.
    return "?";
}

// ---- selectors -------------------------------------------------------------------------------
namespace {
struct SelectorTable {
    std::shared_mutex mutex;
    std::unordered_map<std::string_view, std::unique_ptr<Selector>> table;
};
SelectorTable& selectors() {
    static auto* t = new SelectorTable; // lives as long as the program; selectors are immortal
    return *t;
}
} // namespace

// A shared lock serves the usual hit; on a miss the exclusive lock re-checks, because another
// thread may have added the name between the two locks. Without the re-check one name could get
// two Selector objects, and selectors are compared by pointer.
SEL sel_registerName(std::string_view name) {
    auto& t = selectors();
    {
        std::shared_lock lock(t.mutex);
        if (auto it = t.table.find(name); it != t.table.end())
            return it->second.get();
    }
    std::unique_lock lock(t.mutex);
    if (auto it = t.table.find(name); it != t.table.end())
        return it->second.get();
    auto sel = std::make_unique<Selector>(Selector{std::string(name)});
    SEL s = sel.get();
    // The key views the Selector's own string, which stays put while the unique_ptr owns it, even
    // when the map rehashes.
    t.table.emplace(std::string_view(sel->name), std::move(sel));
    return s;
}

const char* sel_getName(SEL sel) {
    return sel ? sel->name.c_str() : "<null selector>";
}

// One argument per colon: "performSelector:withObject:" gives 2, "init" gives 0.
unsigned sel_argumentCount(SEL sel) {
    return sel ? static_cast<unsigned>(std::count(sel->name.begin(), sel->name.end(), ':')) : 0;
}

// ---- type strings ----------------------------------------------------------------------------
namespace {
bool isQualifier(char c) {
    // strchr also finds the string's terminator, so the explicit check keeps '\0' from counting as
    // a qualifier.
    return std::strchr("rnNoORV", c) != nullptr && c != '\0';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

void skipQuoted(std::string_view raw, std::size_t& i) {
    // i is at the opening quote; an unterminated quote consumes the rest of the string.
    auto end = raw.find('"', i + 1);
    i = end == std::string_view::npos ? raw.size() : end + 1;
}

// Copies the type at raw[i] into `out` without its qualifiers, object class names and
// field names, and moves `i` past it. Struct names, array counts and bit-field widths stay.
void normalizeOne(std::string_view raw, std::size_t& i, std::string& out) {
    while (i < raw.size() && isQualifier(raw[i]))
        ++i;
    if (i >= raw.size())
        return;
    // Each call consumes at least this one character, so the loops that call it always advance.
    char c = raw[i++];
    out += c;
    switch (c) {
    case '@':
        // Example: '@"NSString"' and '@?' both leave only '@'.
        if (i < raw.size() && raw[i] == '?')
            ++i; // a block is an object
        else if (i < raw.size() && raw[i] == '"')
            skipQuoted(raw, i);
        break;
    case '^':
        normalizeOne(raw, i, out);
        break;
    case 'b':
        while (i < raw.size() && isDigit(raw[i]))
            out += raw[i++];
        break;
    case '[':
        // Example: "[4i]" copies the count, then the element type, then the bracket, giving
        // "[4i]".
        while (i < raw.size() && isDigit(raw[i]))
            out += raw[i++];
        normalizeOne(raw, i, out);
        if (i < raw.size() && raw[i] == ']')
            out += raw[i++];
        break;
    case '{':
    case '(': {
        char close = c == '{' ? '}' : ')';
        // The struct or union name is copied up to '=' or the close; field names inside are
        // skipped, so "{P=\"x\"d\"y\"d}" becomes "{P=dd}".
        while (i < raw.size() && raw[i] != '=' && raw[i] != close)
            out += raw[i++];
        if (i < raw.size() && raw[i] == '=') {
            out += raw[i++];
            while (i < raw.size() && raw[i] != close) {
                if (raw[i] == '"')
                    skipQuoted(raw, i);
                else
                    normalizeOne(raw, i, out);
            }
        }
        // The closing character is copied when present; truncated input simply ends here.
        if (i < raw.size())
            out += raw[i++];
        break;
    }
    default:
        break;
    }
}
} // namespace

std::string normalizeTypes(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    // Example: "v16@0:8" copies 'v', skips 16, copies '@', skips 0, copies ':', skips 8, giving
    // "v@:"; "r*" drops the qualifier and gives "*".
    for (std::size_t i = 0; i < raw.size();) {
        normalizeOne(raw, i, out);
        while (i < raw.size() && (isDigit(raw[i]) || raw[i] == '-' || raw[i] == '+'))
            ++i; // frame offsets
    }
    return out;
}

bool signature_same(const void* tagA, const void* tagB) {
    // Equal tags, including two nulls, match; one null against a non-null does not; otherwise the
    // types the two tags point at are compared.
    if (tagA == tagB)
        return true;
    if (!tagA || !tagB)
        return false;
    return *static_cast<const SignatureTag*>(tagA)->type == *static_cast<const SignatureTag*>(tagB)->type;
}

// Equal normalized strings always come back as the same pointer, so type strings interned here can
// be compared by pointer, as the == comparisons of method types in this file do.
Types internTypes(std::string_view raw) {
    static std::mutex mutex;
    // Never freed, so every returned pointer stays valid for the program; the unique_ptr keeps
    // each string in place across rehashes.
    static auto* table = new std::unordered_map<std::string, std::unique_ptr<std::string>>;
    std::string norm = normalizeTypes(raw);
    std::lock_guard lock(mutex);
    auto& slot = (*table)[norm];
    if (!slot)
        slot = std::make_unique<std::string>(norm);
    return slot.get();
}

// ---- the runtime -----------------------------------------------------------------------------
namespace {
// Set and restored by RuntimeScope; each thread has its own.
thread_local Runtime* tlsCurrent = nullptr;

// The implementation held by noMethodRecord, the method answered for a selector no class has.
const ImpRecord noMethodForwarding = [] {
    ImpRecord r;
    r.kind = ImpRecord::Kind::Forward;
    r.description = "forwarding";
    return r;
}();

// The implementation a method runs for `imp`: imp itself when its C++ signature fits the
// method's type string (or it has none), else imp's mismatch stand-in.
IMP runnableFor(Method m, IMP imp) {
    // Untyped implementations and those without a signature are kept as given; a typed one runs
    // only when its signature's type string for this word size is the method's interned one.
    if (imp->kind != ImpRecord::Kind::Typed || !imp->signature)
        return imp;
    Runtime& rt = *m->owner->runtime;
    return imp->signature->typesFor(rt.is64()) == m->types ? imp : rt.mismatchStandIn(imp);
}
// The implementation installed, for what a method runs.
IMP installedFor(IMP runnable) {
    return runnable && runnable->kind == ImpRecord::Kind::Mismatched ? runnable->installed : runnable;
}

// Calls f for a class and every registered class below it (under the runtime's lock).
template <class F> void forEachInSubtree(Class cls, const F& f) {
    // Follows the subclasses lists that registerClass fills, so classes not yet registered are not
    // reached. The root class lists the root metaclass, so a change on the root reaches every
    // registered metaclass too.
    f(cls);
    for (Class sub : internals(cls)->subclasses)
        forEachInSubtree(sub, f);
}

// Dispatch stamps come from one counter for the whole program, so that no value is given
// twice; 0 and 1 are a send cache's "empty" and "being written".
std::atomic<std::uint64_t> nextDispatchStamp{SendCache::kBusy + 1};
void restamp(Class cls) {
    // Stamps only grow, so a send cache whose key is below a class's stamp was written before that
    // class's last change.
    cls->dispatchStamp.store(nextDispatchStamp.fetch_add(1, std::memory_order_relaxed),
                             std::memory_order_release);
}
} // namespace

// No owner, and its implementation forwards; misses are cached as this method.
MethodRecord noMethodRecord{nullptr, nullptr, {&noMethodForwarding}, nullptr, false};

// empty is one bucket that is never filled, since lookUpAndFill replaces it rather than inserting,
// so a probe of it ends at once; every class starts with it and returns to it on a flush.
Runtime::State::State(Runtime& owner) : runtime(owner), empty(MethodCache::make(1)) {
    auto fwd = std::make_unique<ImpRecord>();
    fwd->kind = ImpRecord::Kind::Forward;
    fwd->description = "forwarding";
    forward = fwd.get();
    imps.push_back(std::move(fwd));
}

Runtime::State::~State() {
    // Tombstones were built in place in storage kept by object_dispose, so each is destroyed and
    // its storage freed here.
    for (Object* zombie : zombies) {
        zombie->~Object();
        ::operator delete(static_cast<void*>(zombie));
    }
    // Tables are freed before empty, which is compared against here and freed last.
    for (auto& cls : owned) {
        MethodCache* c = cls->cache.load();
        if (c != empty)
            MethodCache::destroy(c);
    }
    for (auto* c : retired)
        MethodCache::destroy(c);
    MethodCache::destroy(empty);
}

// The state must exist before installRootClass, which creates and registers classes through it.
Runtime::Runtime(Arch arch) : arch_(arch), state_(std::make_unique<State>(*this)) {
    void installRootClass(Runtime & rt);
    installRootClass(*this);
}

Runtime::~Runtime() {
    // Only this thread's pointer is cleared.
    if (tlsCurrent == this)
        tlsCurrent = nullptr;
}

Runtime* Runtime::current() {
    return tlsCurrent;
}

Runtime& Runtime::require() {
    // Throws when no RuntimeScope is active on this thread.
    if (!tlsCurrent)
        throw Crash("no runtime is current on this thread");
    return *tlsCurrent;
}

// Scopes nest: each one restores the runtime that was current when it was made.
RuntimeScope::RuntimeScope(Runtime* rt) : previous_(tlsCurrent) {
    tlsCurrent = rt;
}
RuntimeScope::~RuntimeScope() {
    tlsCurrent = previous_;
}

Class Runtime::getClass(std::string_view name) const {
    std::lock_guard lock(state_->mutex);
    // Only registered classes are in the map; a created pair is not found until it is registered.
    auto it = state_->classes.find(std::string(name));
    return it == state_->classes.end() ? nullptr : it->second;
}

std::vector<Class> Runtime::allClasses() const {
    std::lock_guard lock(state_->mutex);
    std::vector<Class> out;
    for (auto& [name, cls] : state_->classes)
        out.push_back(cls);
    // Sorted by name, so the order does not depend on the hash map.
    std::sort(out.begin(), out.end(), [](Class a, Class b) { return a->name < b->name; });
    return out;
}

// The runtime owns every ImpRecord until it is destroyed, so the IMP pointers it hands out stay
// valid.
IMP Runtime::adopt(std::unique_ptr<ImpRecord> imp) {
    std::lock_guard lock(state_->mutex);
    IMP p = imp.get();
    state_->imps.push_back(std::move(imp));
    return p;
}

IMP Runtime::forwardingImp() const {
    return state_->forward;
}

IMP Runtime::mismatchStandIn(IMP imp) {
    std::lock_guard lock(state_->mutex);
    auto& slot = state_->mismatchStandIns[imp];
    if (!slot) {
        auto rec = std::make_unique<ImpRecord>();
        rec->kind = ImpRecord::Kind::Mismatched;
        rec->installed = imp;
        rec->description = "mismatched " + imp->description;
        slot = rec.get();
        state_->imps.push_back(std::move(rec));
    }
    return slot;
}

// One forwarder per class, nil included, made on first use.
IMP Runtime::superForwarder(Class cls) {
    std::lock_guard lock(state_->mutex);
    auto& slot = state_->superForwarders[cls];
    if (!slot) {
        auto rec = std::make_unique<ImpRecord>();
        rec->kind = ImpRecord::Kind::SuperForward;
        rec->forwardClass = cls;
        rec->description = "implementation of " + (cls ? cls->name : std::string("nil"));
        slot = rec.get();
        state_->imps.push_back(std::move(rec));
    }
    return slot;
}

Class Runtime::State::createClassPair(Class superclass, std::string_view name) {
    std::lock_guard lock(mutex);
    // Refuses a name already registered, and one still pending in an unregistered pair;
    // metaclasses share their class's name, so the scan skips them.
    if (classes.count(std::string(name)))
        return nullptr;
    for (auto& c : owned)
        if (!c->registered && !c->isMeta && c->name == name)
            return nullptr;
    auto cls = std::make_unique<ClassInternals>();
    auto meta = std::make_unique<ClassInternals>();
    // Set high enough that releases do not bring a class's count to zero.
    cls->refCount.store(1L << 40);
    meta->refCount.store(1L << 40);
    cls->name = meta->name = std::string(name);
    cls->runtime = meta->runtime = &runtime;
    meta->isMeta = true;
    cls->superclass = superclass;
    if (superclass) {
        meta->superclass = superclass->isa;
        // A subclass starts from its superclass's factory and instance size, so instance variables
        // it adds are placed after the superclass's.
        cls->factory = internals(superclass)->factory;
        cls->instanceSize = internals(superclass)->instanceSize;
    } else {
        meta->superclass = cls.get(); // the root metaclass inherits from the root class
    }
    cls->isa = meta.get();
    // The root metaclass is its own metaclass's target; every metaclass's isa is the root's.
    Class rootMeta = meta.get();
    // The walk ends at the root class, whose isa is the root metaclass; for a root pair the loop
    // does not run and the metaclass is its own isa. Example: for Foo under NSObject, Foo's
    // metaclass gets NSObject's metaclass as isa.
    for (Class s = superclass; s; s = s->superclass)
        rootMeta = s->isa;
    meta->isa = rootMeta;
    // The first look-up replaces the shared empty table with an eight-bucket one.
    cls->cache.store(empty);
    meta->cache.store(empty);
    // Fresh stamps are above any key an existing send cache can hold.
    restamp(cls.get());
    restamp(meta.get());
    Class result = cls.get();
    owned.push_back(std::move(cls));
    owned.push_back(std::move(meta));
    return result;
}

void Runtime::State::registerClass(Class cls) {
    std::lock_guard lock(mutex);
    // Registering twice does nothing.
    if (!cls || internals(cls)->registered)
        return;
    internals(cls)->registered = internals(cls->isa)->registered = true;
    classes[cls->name] = cls;
    if (cls->superclass) {
        // Both the class and its metaclass are linked under their superclasses, so
        // forEachInSubtree reaches them on a change higher up.
        internals(cls->superclass)->subclasses.push_back(cls);
        internals(cls->superclass->isa)->subclasses.push_back(cls->isa);
    } else {
        // Matches the root metaclass's superclass being the root class, so changes on the root
        // reach the metaclasses.
        internals(cls)->subclasses.push_back(cls->isa); // root metaclass descends from the root class
    }
}

Class Runtime::State::zombieClassFor(Class cls) {
    std::lock_guard lock(mutex);
    ClassInternals* ci = internals(cls);
    if (Class made = ci->zombieClass.load(std::memory_order_acquire))
        return made;
    // The tomb class is created but not registered. When the name is already taken createClassPair
    // answers nullptr, and object_dispose then deletes the object outright.
    Class tomb = createClassPair(nullptr, "_NSZombie_" + cls->name);
    if (tomb)
        internals(tomb)->zombieOf = cls;
    ci->zombieClass.store(tomb, std::memory_order_release);
    return tomb;
}

void Runtime::State::retireCache(MethodCache* c) {
    // Replaced tables are kept, not freed, until the state is destroyed, so a lock-free reader
    // still holding one never reads freed memory; the shared empty table stays in use and is never
    // retired.
    if (c && c != empty)
        retired.push_back(c);
}

void Runtime::State::methodsChanged(Class cls) {
    // The stamp first: whoever sees the new table (and so the new method) sees the new stamp,
    // and no send cache goes on answering the old implementation to it.
    forEachInSubtree(cls, [this](Class c) {
        restamp(c);
        // Each class in the subtree goes back to the empty table, so its next look-up rebuilds its
        // cache from the current method lists.
        retireCache(internals(c)->cache.exchange(empty, std::memory_order_acq_rel));
    });
}

// ---- look-up -----------------------------------------------------------------------------
namespace {
Method findUncached(Class cls, SEL sel) {
    // The nearest class that declares the selector wins, so a subclass's method hides its
    // superclass's; noMethod() when none declares it.
    for (Class c = cls; c; c = c->superclass) {
        auto& methods = internals(c)->methods;
        auto it = methods.find(sel);
        if (it != methods.end())
            return it->second.get();
    }
    return noMethod();
}
} // namespace

namespace {
// The class's method for `sel`, from its cache or else looked up and cached. Under the
// runtime's lock: look-up and fill happen under the same lock as every change of methods, so
// a flush is never overtaken by a fill from a stale look-up.
Method lookUpAndFill(Runtime::State& rt, Class cls, SEL sel) {
    // A relaxed load is enough because the cache pointer is stored under the lock this caller
    // holds.
    MethodCache* c = internals(cls)->cache.load(std::memory_order_relaxed);
    if (Method m = c->find(sel))
        return m; // filled by another thread meanwhile
    // A miss is cached too, as noMethod(), so repeated unknown selectors are answered from the
    // table.
    Method m = findUncached(cls, sel);
    // Example: an eight-bucket table holds at most six entries, since hasRoomForOneMore needs
    // (occupied + 1) * 4 <= 24; the seventh entry moves everything into a sixteen-bucket table.
    if (c == rt.empty || !c->hasRoomForOneMore()) {
        MethodCache* bigger = MethodCache::make(c == rt.empty ? 8 : c->capacity() * 2);
        if (c != rt.empty)
            bigger->insertAll(*c);
        bigger->insert(sel, m);
        // The new table is complete before this release store publishes it, so a reader that
        // acquires the pointer sees every entry.
        internals(cls)->cache.store(bigger, std::memory_order_release);
        rt.retireCache(c);
    } else {
        // MethodCache::insert writes the method before the selector, so a lock-free reader never
        // sees a bucket without its method.
        c->insert(sel, m);
    }
    return m;
}
} // namespace

Method objc_lookUpMethodUncached(Class cls, SEL sel) {
    // A nil class answers the no-method record without touching any runtime.
    if (!cls)
        return noMethod();
    Runtime::State& rt = cls->runtime->state();
    std::lock_guard lock(rt.mutex);
    return lookUpAndFill(rt, cls, sel);
}

namespace {
MethodResolution resolveUncached(Class cls, SEL sel) {
    // A nil class has no runtime to lock; it answers the no-method record with its forwarding
    // implementation.
    if (!cls)
        return {noMethod(), noMethod()->imp.load(std::memory_order_relaxed)};
    // Which method a class answers changes only under the lock, so the pair read here holds
    // together at the moment the implementation is read.
    Runtime::State& rt = cls->runtime->state();
    std::lock_guard lock(rt.mutex);
    Method m = lookUpAndFill(rt, cls, sel);
    return {m, m->imp.load(std::memory_order_acquire)};
}
} // namespace

// Caches hold methods, so the implementation is read after the method. Every change of which
// method a class answers replaces the class's cache table, and a replaced table never comes
// back: when the table is still the class's after the implementation was read, the pair held
// together at that read. Otherwise the look-up is repeated.
MethodResolution objc_resolve(Class cls, SEL sel) {
    // Only a nil class takes the locked path directly.
    if (!cls) [[unlikely]]
        return resolveUncached(cls, sel);
    std::atomic<MethodCache*>& slot = internals(cls)->cache;
    for (;;) {
        // Example: a method is added to a superclass while this reader holds the old table;
        // methodsChanged swaps in the empty table, the check below sees another pointer, and the
        // next pass misses and takes the locked path.
        MethodCache* cache = slot.load(std::memory_order_acquire);
        Method m = cache->find(sel);
        // A miss means the selector has not been looked up for this table yet, since misses
        // themselves are cached.
        if (!m) [[unlikely]]
            return resolveUncached(cls, sel);
        IMP imp = m->imp.load(std::memory_order_acquire);
        // The table is unchanged, so no change of which method the class answers came between the
        // method read and the implementation read.
        if (slot.load(std::memory_order_acquire) == cache) [[likely]]
            return {m, imp};
    }
}

namespace {
// Whether a send cache may hold `r` for a call: a typed implementation of the call's C++
// signature, in a method whose type string the call fits. That is what the check of each
// send would find.
bool fitsExactly(MethodResolution r, const Signature& call, const Runtime& rt) {
    return r.method != noMethod() && r.imp->kind == ImpRecord::Kind::Typed &&
           signature_same(r.imp->signatureTag, call.tag) && r.method->types == call.typesFor(rt.is64());
}
} // namespace

MethodResolution objc_resolveCaching(Class cls, SEL sel, SendCache& cache, const Signature& call) {
    MethodResolution r = objc_resolve(cls, sel);
    if (!cls || !fitsExactly(r, call, *cls->runtime))
        return r;
    std::uint64_t key = cache.key.load(std::memory_order_relaxed);
    // Example: a class stamped 40 and a cache key of 0 go on to fill; a key of 40 or more is left
    // as it is.
    if (key == SendCache::kBusy || key >= cls->dispatchStamp.load(std::memory_order_relaxed))
        return r; // being written, or holding a class changed (or made) later: kept
    // The stamp and the implementation as they are together, under the lock every change
    // takes.
    std::uint64_t stamp;
    MethodResolution now;
    {
        std::lock_guard lock(cls->runtime->state().mutex);
        if (!internals(cls)->registered)
            return r; // a class's stamp follows its superclasses' changes once it is registered
        // Stamp and method are read together under the lock that every change takes along with its
        // restamp, so they match.
        stamp = cls->dispatchStamp.load(std::memory_order_relaxed);
        now.method = objc_lookUpMethod(cls, sel);
        now.imp = now.method->imp.load(std::memory_order_acquire);
    }
    // The compare-exchange from the key seen earlier to busy lets only one thread fill the cache;
    // a thread that lost finds another key and leaves it.
    if (!fitsExactly(now, call, *cls->runtime) || key >= stamp ||
        !cache.key.compare_exchange_strong(key, SendCache::kBusy, std::memory_order_acq_rel))
        return r;
    // The implementation is stored before the key, and the key is published with release, so a
    // reader that acquires the new key also sees this implementation.
    cache.imp.store(now.imp, std::memory_order_release);
    cache.key.store(stamp, std::memory_order_release);
    return r;
}

void objc_checkCall(Method m, id receiver, SEL sel, const Signature& call) {
    // objc_unrecognizedSelector throws, so the type check below only runs for a found method.
    if (m == noMethod())
        objc_unrecognizedSelector(receiver, sel);
    // Both sides are interned type strings for the method's word size, so this compares pointers
    // of normalized strings.
    if (m->types != call.typesFor(m->owner->runtime->is64()))
        objc_signatureMismatch(receiver, sel, m->types, "the call does not fit the method's type string");
}

[[noreturn]] void objc_implementationMismatch(Method m, id receiver, SEL sel) {
    objc_signatureMismatch(receiver, sel, m->types, "the implementation has another C++ signature");
}

// ---- the platform's functions ----------------------------------------------------------------
Class objc_getClass(const char* name) {
    Runtime* rt = Runtime::current();
    // Without a current runtime on this thread, or with a null name, the answer is nil.
    return rt && name ? rt->getClass(name) : nullptr;
}

Class objc_getMetaClass(const char* name) {
    Class c = objc_getClass(name);
    return c ? c->isa : nullptr;
}

Class object_getClass(id obj) {
    return obj ? obj->isa : nullptr;
}
const char* object_getClassName(id obj) {
    return obj ? obj->isa->name.c_str() : "nil";
}
Class class_getSuperclass(Class cls) {
    return cls ? cls->superclass : nullptr;
}
const char* class_getName(Class cls) {
    return cls ? cls->name.c_str() : "nil";
}
BOOL class_isMetaClass(Class cls) {
    return cls && cls->isMeta;
}

BOOL class_addMethod(Class cls, SEL sel, IMP imp, const char* types) {
    if (!cls || !sel || !imp)
        return NO;
    Runtime::State& rt = cls->runtime->state();
    std::lock_guard lock(rt.mutex);
    auto& methods = internals(cls)->methods;
    // Only this class's own methods are checked, so adding a selector a superclass has makes an
    // override.
    if (methods.count(sel))
        return NO;
    auto m = std::make_unique<MethodRecord>();
    m->selector = sel;
    // Null types are treated as an empty type string.
    m->types = internTypes(types ? types : "");
    m->owner = cls;
    m->imp.store(runnableFor(m.get(), imp), std::memory_order_relaxed);
    methods.emplace(sel, std::move(m));
    // A new method can hide an inherited one in this class and every class below it, so all their
    // caches are flushed.
    rt.methodsChanged(cls);
    return YES;
}

IMP class_replaceMethod(Class cls, SEL sel, IMP imp, const char* types) {
    if (!cls || !sel || !imp)
        return nullptr;
    std::lock_guard lock(cls->runtime->state().mutex);
    auto& methods = internals(cls)->methods;
    auto it = methods.find(sel);
    // The method stays the same, so only its implementation changes and the caches need no flush.
    if (it != methods.end())
        return method_setImplementation(it->second.get(), imp);
    class_addMethod(cls, sel, imp, types);
    // The answer is the previous installed implementation, or nullptr when the method was newly
    // added.
    return nullptr;
}

std::vector<Method> class_copyMethodList(Class cls) {
    std::vector<Method> list;
    if (!cls)
        return list;
    std::lock_guard lock(cls->runtime->state().mutex);
    for (const auto& [sel, method] : internals(cls)->methods)
        list.push_back(method.get());
    // Sorted by selector name, so the order does not depend on the hash map.
    std::sort(list.begin(), list.end(), [](Method a, Method b) {
        return std::strcmp(sel_getName(a->selector), sel_getName(b->selector)) < 0;
    });
    return list;
}

Method class_getInstanceMethod(Class cls, SEL sel) {
    if (!cls || !sel)
        return nullptr;
    std::lock_guard lock(cls->runtime->state().mutex);
    // Walks the superclasses without reading or filling any cache; the no-method record becomes
    // nullptr.
    Method m = findUncached(cls, sel);
    return m == noMethod() ? nullptr : m;
}

Method class_getClassMethod(Class cls, SEL sel) {
    // A class method is an instance method of the metaclass.
    return cls ? class_getInstanceMethod(cls->isa, sel) : nullptr;
}

IMP class_getMethodImplementation(Class cls, SEL sel) {
    if (!cls || !sel)
        return nullptr;
    MethodResolution r = objc_resolve(cls, sel);
    return r.method == noMethod() ? cls->runtime->forwardingImp() : installedFor(r.imp);
}

BOOL class_respondsToSelector(Class cls, SEL sel) {
    return cls && sel && objc_lookUpMethod(cls, sel) != noMethod();
}

const char* method_getTypeEncoding(Method m) {
    return m ? m->types->c_str() : nullptr;
}
SEL method_getName(Method m) {
    return m ? m->selector : nullptr;
}
IMP method_getImplementation(Method m) {
    return m ? installedFor(m->imp.load(std::memory_order_acquire)) : nullptr;
}

IMP method_setImplementation(Method m, IMP imp) {
    if (!m || !imp || !m->owner)
        return nullptr;
    // Classes' caches hold methods, not implementations, and keep theirs. Send caches hold
    // implementations: the classes that can run this method (its class and those below it)
    // take new stamps, before the exchange, so that whoever sees the new implementation sees
    // their new stamps too.
    std::lock_guard lock(m->owner->runtime->state().mutex);
    IMP runnable = runnableFor(m, imp);
    forEachInSubtree(m->owner, restamp);
    return installedFor(m->imp.exchange(runnable, std::memory_order_acq_rel));
}

Ivar class_getInstanceVariable(Class cls, const char* name) {
    if (!cls || !name)
        return nullptr;
    std::lock_guard lock(cls->runtime->state().mutex);
    // Walks the superclasses, so inherited instance variables are found too.
    for (Class c = cls; c; c = c->superclass)
        for (auto& iv : internals(c)->ivars)
            if (iv->name == name)
                return iv.get();
    return nullptr;
}

std::ptrdiff_t ivar_getOffset(Ivar ivar) {
    return ivar ? ivar->offset : 0;
}
const char* ivar_getName(Ivar ivar) {
    return ivar ? ivar->name.c_str() : nullptr;
}
const char* ivar_getTypeEncoding(Ivar ivar) {
    return ivar ? ivar->type->c_str() : nullptr;
}

Class objc_allocateClassPair(Class superclass, const char* name, std::size_t) {
    if (!name)
        return nullptr;
    // The size argument is not used; the runtime is the superclass's, or else the current
    // thread's.
    Runtime* rt = superclass ? superclass->runtime : Runtime::current();
    if (!rt)
        return nullptr;
    return rt->state().createClassPair(superclass, name);
}

BOOL class_addIvar(Class cls, const char* name, std::size_t size, unsigned char log2Alignment,
                   const char* types, IvarOwnership ownership) {
    // Instance variables can only be added before registration, and never to a metaclass.
    if (!cls || internals(cls)->registered || cls->isMeta || !name || !types)
        return NO;
    std::lock_guard lock(cls->runtime->state().mutex);
    for (Class c = cls; c; c = c->superclass)
        for (auto& iv : internals(c)->ivars)
            if (iv->name == name)
                return NO;
    // Alignment is at least 8. Example: instanceSize 12 with log2Alignment 2 gives align 8 and
    // offset 16; a four-byte scalar is rounded up to 8, so instanceSize becomes 24.
    std::size_t align = std::size_t{1} << std::max<unsigned char>(log2Alignment, 3);
    ClassInternals* ci = internals(cls);
    std::size_t offset = (ci->instanceSize + align - 1) & ~(align - 1);
    auto iv = std::make_unique<IvarRecord>();
    iv->name = name;
    iv->type = internTypes(types);
    // Types are normalized before this check, so qualifiers are already gone from the first
    // character.
    bool isObject = !iv->type->empty() && (*iv->type)[0] == '@';
    // Non-object instance variables are always Scalar, whatever ownership was asked for; object
    // ones take pointer size.
    iv->ownership = isObject ? ownership : IvarOwnership::Scalar;
    iv->size = isObject ? sizeof(void*) : std::max<std::size_t>(size, 1);
    iv->offset = static_cast<std::ptrdiff_t>(offset);
    iv->owner = cls;
    ci->instanceSize = offset + ((iv->size + 7) & ~std::size_t{7});
    ci->ivars.push_back(std::move(iv));
    return YES;
}

void objc_registerClassPair(Class cls) {
    if (cls)
        cls->runtime->state().registerClass(cls);
}

void class_setNativeFactory(Class cls, NativeFactory factory) {
    // createClassPair copies the factory into a subclass when it is made, so this affects only
    // subclasses created afterwards.
    if (cls)
        internals(cls)->factory = factory;
}

BOOL object_isKindOfClass(id obj, Class cls) {
    // A nil object has no class, so the answer is NO.
    for (Class c = object_getClass(obj); c; c = c->superclass)
        if (c == cls)
            return YES;
    return NO;
}

namespace {
// A message to an object that was freed: its tombstone class answers nothing.
void checkNotFreed(id receiver, SEL sel) {
    Class cls = receiver ? receiver->isa : nullptr;
    // Only tombstone classes from zombieClassFor have zombieOf set; the message names the freed
    // object's own class.
    if (Class of = cls ? internals(cls)->zombieOf : nullptr)
        throw Crash("-[" + of->name + " " + sel_getName(sel) + "]: message sent to deallocated instance");
}
} // namespace

BOOL objc_responds(id receiver, SEL sel) {
    // A freed receiver is reported under respondsToSelector:, the message it was actually sent.
    checkNotFreed(receiver, OBJC_SEL("respondsToSelector:"));
    return receiver && class_respondsToSelector(receiver->isa, sel);
}

[[noreturn]] void objc_unrecognizedSelector(id receiver, SEL sel) {
    checkNotFreed(receiver, sel);
    // A receiver whose isa is a metaclass is a class object, giving for example "+[NSObject foo]:
    // unrecognized selector sent to class".
    bool isClass = receiver && receiver->isa && receiver->isa->isMeta;
    throw Crash(std::string(isClass ? "+[" : "-[") + object_getClassName(receiver) + " " + sel_getName(sel) +
                "]: unrecognized selector sent to " + (isClass ? "class" : "instance"));
}

[[noreturn]] void objc_signatureMismatch(id receiver, SEL sel, Types expected, std::string_view why) {
    std::string msg =
        std::string("-[") + object_getClassName(receiver) + " " + sel_getName(sel) + "]: " + std::string(why);
    // Adds the method's type string when one is known.
    if (expected)
        msg += " (method type \"" + *expected + "\")";
    throw Crash(msg);
}

Ref<Object> objc_perform(id receiver, SEL sel, id arg1, id arg2, int argCount) {
    if (!receiver)
        return nullptr;
    auto [m, imp] = objc_resolve(receiver->isa, sel);
    if (m == noMethod())
        objc_unrecognizedSelector(receiver, sel);
    // A negative count is taken from the selector's colons, so "a:b:" gives 2.
    int n = argCount >= 0 ? argCount : static_cast<int>(sel_argumentCount(sel));
    // The first character of a normalized type string is the return type: "@@:" gives '@'.
    char result = m->types->empty() ? '\0' : (*m->types)[0];
    if (result != '@' && result != '#' && result != 'v')
        objc_signatureMismatch(receiver, sel, m->types,
                               "performed selector must return an object or nothing");
    auto call = [&](auto... args) -> Ref<Object> {
        switch (result) {
        case '@':
            return objc_dispatch<Ref<Object>>(MethodResolution{m, imp}, receiver, sel, args...);
        case '#':
            // A class result is wrapped in a Ref like an object result.
            return Ref<Object>(objc_dispatch<Class>(MethodResolution{m, imp}, receiver, sel, args...));
        default:
            objc_dispatch<void>(MethodResolution{m, imp}, receiver, sel, args...);
            return nullptr;
        }
    };
    // Counts above two still pass two arguments.
    switch (n) {
    case 0:
        return call();
    case 1:
        return call(arg1);
    default:
        return call(arg1, arg2);
    }
}

} // namespace objc
