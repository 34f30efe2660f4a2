#pragma once
// The object runtime's public API: selectors, implementations, classes as the platform's
// functions see them, message sends and super sends. One Runtime exists per simulated
// process; by-name look-ups resolve in the runtime made current on the calling thread.
//
// The runtime's own bookkeeping (method tables, caches, the class hierarchy's links, the
// runtime's lock) is in runtime_internals.h, which only the runtime and the hooking API use.
#include "crash.h"
#include "encoding.h"
#include "object.h"
#include "types.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#pragma GCC visibility push(default)

namespace objc {

// ---- selectors ---------------------------------------------------------------------------
struct Selector {
    std::string name;
};
SEL sel_registerName(std::string_view name);
const char* sel_getName(SEL sel);
// Number of arguments a selector names (its colons).
unsigned sel_argumentCount(SEL sel);

// A selector written in the code, `OBJC_SEL("name:")`. Each one names its own type, so that
// it is interned once for the program, with no guard when read, and a send written with it
// has a cache of its own (see send). It converts to SEL wherever one is expected.
template <class Name> class SelectorLiteral {
  public:
    static SEL get() {
        SEL s = interned.load(std::memory_order_acquire);
        return s ? s : intern();
    }
    operator SEL() const { return get(); }

    // Set once, at the first use; constant-initialised, so reading it costs no guard.
    static inline constinit std::atomic<SEL> interned{nullptr};

  private:
    [[gnu::noinline]] static SEL intern() {
        SEL s = sel_registerName(Name{}());
        interned.store(s, std::memory_order_release);
        return s;
    }
};
template <class Name> constexpr SelectorLiteral<Name> selector_literal(Name) {
    return {};
}
#define OBJC_SEL(literal) (::objc::selector_literal([]() constexpr->const char* { return literal; }))

// A selector literal travels in a message as the SEL it names.
template <class Name> struct Canonical<SelectorLiteral<Name>> { using type = SEL; };

// ---- implementations ---------------------------------------------------------------------
// An implementation is a callable value: a typed C++ function with optional context.
// Forwarding implementations raise the unrecognised-selector crash when called; a
// super-forwarder asks its class for the implementation in effect at each call. A method
// whose implementation's C++ signature does not fit its type string runs a mismatch
// stand-in instead, which never calls it (and is never handed out).
struct ImpRecord {
    enum class Kind : unsigned char { Typed, Forward, SuperForward, Mismatched };
    Kind kind = Kind::Typed;
    const void* signatureTag = nullptr;   // identity of the C++ signature the function has
    void* function = nullptr;             // R(*)(const ImpRecord*, id, SEL, A...)
    const Signature* signature = nullptr; // Typed: the type strings of that signature
    Class forwardClass = nullptr;         // SuperForward: whose implementation to call
    const ImpRecord* installed = nullptr; // Mismatched: the implementation it stands in for
    std::string description;              // for crash reports of mismatched calls
    virtual ~ImpRecord() = default;
};
using IMP = const ImpRecord*;

class Runtime;

// ---- methods and instance variables ------------------------------------------------------
struct MethodRecord; // the runtime's own (runtime_internals.h)
using Method = MethodRecord*;

enum class IvarOwnership : unsigned char { Strong, Weak, Unretained, Scalar };
struct IvarRecord {
    std::string name;
    Types type;
    std::ptrdiff_t offset;
    std::size_t size;
    IvarOwnership ownership;
    Class owner;
};
using Ivar = const IvarRecord*;

// ---- classes -----------------------------------------------------------------------------
using NativeFactory = Object* (*)();

// A class (or metaclass) as code outside the runtime sees it. Only the runtime makes them.
class ClassRecord : public Object {
  public:
    std::string name;
    Class superclass = nullptr;
    bool isMeta = false;
    Runtime* runtime = nullptr;
    // Takes a new value at every change of what the class runs for any selector (a method
    // added to it or to a superclass, an implementation replaced); no value is ever given
    // twice, to any class of any runtime. What a send's cache holds is keyed by it.
    std::atomic<std::uint64_t> dispatchStamp{0};

  protected:
    ClassRecord() = default;
};

// ---- the runtime -------------------------------------------------------------------------
class Runtime {
  public:
    explicit Runtime(Arch arch);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Arch arch() const { return arch_; }
    bool is64() const { return archIs64(arch_); }

    static Runtime* current();
    static Runtime& require(); // current runtime; a Crash when there is none

    Class getClass(std::string_view name) const;
    std::vector<Class> allClasses() const;

    // Keeps an implementation alive for the runtime's life.
    IMP adopt(std::unique_ptr<ImpRecord> imp);
    IMP forwardingImp() const;
    IMP superForwarder(Class cls);
    // The stand-in a method runs instead of `imp` when imp's C++ signature does not fit it.
    IMP mismatchStandIn(IMP imp);

    // Diagnostics of the runtime itself (the loader and the hooking API write here too).
    std::function<void(std::string_view)> log;
    // What hosts this runtime (the simulated process); opaque to the runtime.
    void* owner = nullptr;

    // The runtime's bookkeeping, defined in runtime_internals.h.
    struct State;
    State& state() const { return *state_; }

  private:
    Arch arch_;
    std::unique_ptr<State> state_;
};

// Makes a runtime current on this thread for the scope's life.
class RuntimeScope {
  public:
    explicit RuntimeScope(Runtime* rt);
    ~RuntimeScope();
    RuntimeScope(const RuntimeScope&) = delete;
    RuntimeScope& operator=(const RuntimeScope&) = delete;

  private:
    Runtime* previous_;
};

// ---- the platform's runtime functions ------------------------------------------------------
Class objc_getClass(const char* name);
Class objc_getMetaClass(const char* name);
Class object_getClass(id obj);
const char* object_getClassName(id obj);
Class class_getSuperclass(Class cls);
const char* class_getName(Class cls);
BOOL class_isMetaClass(Class cls);
BOOL class_addMethod(Class cls, SEL sel, IMP imp, const char* types);
IMP class_replaceMethod(Class cls, SEL sel, IMP imp, const char* types);
Method class_getInstanceMethod(Class cls, SEL sel);
Method class_getClassMethod(Class cls, SEL sel);
// The class's own methods (none inherited), in byte-wise order of their selectors' names (the
// platform names no order). Pass the metaclass for class methods.
std::vector<Method> class_copyMethodList(Class cls);
IMP class_getMethodImplementation(Class cls, SEL sel);
BOOL class_respondsToSelector(Class cls, SEL sel);
const char* method_getTypeEncoding(Method m);
SEL method_getName(Method m);
IMP method_getImplementation(Method m);
IMP method_setImplementation(Method m, IMP imp);
Ivar class_getInstanceVariable(Class cls, const char* name);
std::ptrdiff_t ivar_getOffset(Ivar ivar);
const char* ivar_getName(Ivar ivar);
const char* ivar_getTypeEncoding(Ivar ivar);
// Base of an object's instance-variable storage; ivar_getOffset counts from here.
std::byte* object_getIvarStorage(id obj);
Ref<Object> object_getIvar(id obj, Ivar ivar);
void object_setIvar(id obj, Ivar ivar, id value);

// Defining classes at run time.
Class objc_allocateClassPair(Class superclass, const char* name, std::size_t extraBytes = 0);
// `types` "@" declares an object; ownership says how the variable holds it.
BOOL class_addIvar(Class cls, const char* name, std::size_t size, unsigned char log2Alignment,
                   const char* types, IvarOwnership ownership = IvarOwnership::Strong);
void objc_registerClassPair(Class cls);
void class_setNativeFactory(Class cls, NativeFactory factory);

// Instances.
Ref<Object> class_createInstance(Class cls);
BOOL object_isKindOfClass(id obj, Class cls);

// ---- look-up for sends ---------------------------------------------------------------------
// The method a class answers for a selector together with the implementation sends run, as
// they were at one instant; for nothing that answers, a method that stands for "no method"
// with the forwarding implementation (a nil class answers that too).
struct MethodResolution {
    Method method;
    IMP imp;
};
MethodResolution objc_resolve(Class cls, SEL sel);

// The cache of one send written in the code (one per selector literal and C++ signature): the
// implementation the receiver's class ran when last sent through it, under the class's
// dispatch stamp at that time. `key` is 0 while empty and kBusy while being
// written; it only ever grows, so a key read twice around the read of `imp` with the same
// value tells that `imp` belongs to it.
struct SendCache {
    static constexpr std::uint64_t kBusy = 1;
    std::atomic<std::uint64_t> key{0};
    std::atomic<IMP> imp{nullptr};
};
// objc_resolve, and when the receiving class's implementation fits the call exactly (a
// typed implementation of the call's C++ signature, in a method whose type string the call
// fits), records it in `cache` for the class's current dispatch stamp.
MethodResolution objc_resolveCaching(Class cls, SEL sel, SendCache& cache, const Signature& call);

[[noreturn]] void objc_unrecognizedSelector(id receiver, SEL sel);
[[noreturn]] void objc_signatureMismatch(id receiver, SEL sel, Types expected, std::string_view why);
// The check of a call against a method that the fast path could not settle: crashes for
// the "no method" method (unrecognised selector) or a call that does not fit the method's
// type string.
void objc_checkCall(Method m, id receiver, SEL sel, const Signature& call);
// The crash of a call that fits the method but not the implementation installed in it.
[[noreturn]] void objc_implementationMismatch(Method m, id receiver, SEL sel);

// ---- implementations from C++ callables ----------------------------------------------------
namespace detail {

template <class F> struct CallableTraits : CallableTraits<decltype(&F::operator())> {};
template <class C, class R, class Self, class... A> struct CallableTraits<R (C::*)(Self, SEL, A...) const> {
    using Result = R;
    using SelfType = Self;
    using Args = std::tuple<A...>;
};
template <class C, class R, class Self, class... A>
struct CallableTraits<R (C::*)(Self, SEL, A...)> : CallableTraits<R (C::*)(Self, SEL, A...) const> {};
template <class R, class Self, class... A> struct CallableTraits<R (*)(Self, SEL, A...)> {
    using Result = R;
    using SelfType = Self;
    using Args = std::tuple<A...>;
};

template <class T> inline T castArg(canonical_t<T> v, id self, SEL sel) {
    if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Object, std::remove_pointer_t<T>> &&
                  !std::is_same_v<T, id> && !std::is_same_v<T, Class>) {
        using N = std::remove_pointer_t<T>;
        auto* p = dynamic_cast<N*>(v);
        if (v && !p)
            objc_signatureMismatch(self, sel, nullptr, "an argument is not of the expected class");
        return p;
    } else {
        return static_cast<T>(v);
    }
}

template <class Self> inline Self castSelf(id self, SEL sel) {
    if constexpr (std::is_same_v<Self, id>) {
        return self;
    } else {
        using T = std::remove_pointer_t<Self>;
        auto* p = dynamic_cast<T*>(self);
        if (self && !p)
            objc_signatureMismatch(self, sel, nullptr, "receiver is not of the method's class");
        return p;
    }
}

template <class F, class R, class Self, class Tuple> struct TypedImp;
template <class F, class R, class Self, class... A>
struct TypedImp<F, R, Self, std::tuple<A...>> : ImpRecord {
    using CR = typename CanonicalResult<R>::type;
    F callable;
    explicit TypedImp(F f) : callable(std::move(f)) {
        kind = Kind::Typed;
        signature = &SignatureOf<CR, canonical_t<A>...>::get();
        signatureTag = signature->tag;
        function = reinterpret_cast<void*>(&thunk);
    }
    static CR thunk(const ImpRecord* self, id receiver, SEL sel, canonical_t<A>... args) {
        auto* me = static_cast<const TypedImp*>(self);
        return const_cast<F&>(me->callable)(castSelf<Self>(receiver, sel), sel,
                                            castArg<A>(args, receiver, sel)...);
    }
};

} // namespace detail

template <class F> using imp_signature_t = typename detail::CallableTraits<std::decay_t<F>>::Args;

// Makes an implementation from a callable `R (Self self, SEL _cmd, A... args)`; Self is `id`
// or a pointer to the native class backing the receiver (checked at each call). The
// implementation lives as long as the runtime (the current one unless given).
template <class F> IMP imp_make(F&& f, Runtime* rt = nullptr) {
    using Tr = detail::CallableTraits<std::decay_t<F>>;
    auto rec = std::make_unique<
        detail::TypedImp<std::decay_t<F>, typename Tr::Result, typename Tr::SelfType, typename Tr::Args>>(
        std::forward<F>(f));
    return (rt ? *rt : Runtime::require()).adopt(std::move(rec));
}

// The type string of an implementation made from F, for the given word size.
template <class F> std::string imp_typesFor(bool is64) {
    using Tr = detail::CallableTraits<std::decay_t<F>>;
    return std::apply(
        [is64](auto... a) {
            return SignatureOf<typename CanonicalResult<typename Tr::Result>::type,
                               canonical_t<decltype(a)>...>::build(is64);
        },
        typename Tr::Args{});
}

// ---- calling -------------------------------------------------------------------------------
// Calls an implementation with the C++ signature `R (A...)` after the receiver and selector;
// an implementation of another signature crashes instead of being called through a
// mismatched pointer.
template <class R, class... A> R imp_invoke(IMP imp, id self, SEL sel, A... args);

namespace detail {
// Everything but a direct call of a typed implementation: forwarding, super-forwarding, and
// typed implementations whose tag is a copy from another module (or a mismatch).
template <class R, class... A> [[gnu::noinline]] R imp_invokeIndirect(IMP imp, id self, SEL sel, A... args) {
    switch (imp->kind) {
    case ImpRecord::Kind::Forward:
        objc_unrecognizedSelector(self, sel);
    case ImpRecord::Kind::SuperForward:
        return imp_invoke<R, A...>(class_getMethodImplementation(imp->forwardClass, sel), self, sel, args...);
    case ImpRecord::Kind::Mismatched:
        return imp_invoke<R, A...>(imp->installed, self, sel, args...);
    case ImpRecord::Kind::Typed:
        break;
    }
    if (!signature_same(imp->signatureTag, &SignatureOf<R, A...>::tag))
        objc_signatureMismatch(self, sel, SignatureOf<R, A...>::get().types64,
                               "the implementation has another C++ signature");
    return reinterpret_cast<R (*)(IMP, id, SEL, A...)>(imp->function)(imp, self, sel, args...);
}
} // namespace detail

template <class R, class... A> inline R imp_invoke(IMP imp, id self, SEL sel, A... args) {
    if (imp->signatureTag == &SignatureOf<R, A...>::tag) [[likely]]
        return reinterpret_cast<R (*)(IMP, id, SEL, A...)>(imp->function)(imp, self, sel, args...);
    return detail::imp_invokeIndirect<R, A...>(imp, self, sel, args...);
}

// Calls an implementation as the platform calls a function pointer: receiver, selector,
// arguments. A nil receiver still runs it (as on the device); an empty IMP does nothing.
template <class R, class... A> auto imp_call(IMP imp, id self, SEL sel, A&&... args) {
    using CR = typename CanonicalResult<R>::type;
    if (!imp) {
        if constexpr (std::is_void_v<CR>)
            return;
        else
            return CR{};
    }
    return imp_invoke<CR, canonical_t<A>...>(imp, self, sel, canonicalize(std::forward<A>(args))...);
}

namespace detail {
// A send the fast path could not settle: an unrecognised selector, a call that does not fit
// the method's type string, an implementation of another C++ signature, forwarding.
template <class R, class... A>
[[gnu::noinline]] R objc_dispatchIndirect(Method m, IMP imp, id self, SEL sel, A... args) {
    objc_checkCall(m, self, sel, SignatureOf<R, A...>::get());
    if (imp->kind == ImpRecord::Kind::Mismatched) // the call fits the method, so not the implementation
        objc_implementationMismatch(m, self, sel);
    return imp_invoke<R, A...>(imp, self, sel, args...);
}
} // namespace detail

// Calls a method found by look-up with `imp`, its implementation as resolved with it: checks
// that the call's C++ signature fits the method's type string (for the runtime's arch), and
// runs the implementation. The "no method" method is the unrecognised-selector crash.
//
// A method's implementation was checked against its type string when it was installed (or
// stands in for one that did not fit), so a call of the implementation's own C++ signature
// fits the method: the fast path is one comparison.
template <class R, class... A> inline R objc_dispatch(MethodResolution r, id self, SEL sel, A... args) {
    if (r.imp->signatureTag == &SignatureOf<R, A...>::tag) [[likely]]
        return reinterpret_cast<R (*)(IMP, id, SEL, A...)>(r.imp->function)(r.imp, self, sel, args...);
    return detail::objc_dispatchIndirect<R, A...>(r.method, r.imp, self, sel, args...);
}

namespace detail {
template <class R> inline R nilAnswer() {
    if constexpr (!std::is_void_v<R>)
        return R{};
}

// The cache of the sends written with selector literal `Name` and C++ signature `R (A...)`.
template <class Name, class R, class... A> struct SendSite { static inline constinit SendCache cache{}; };

template <class Name, class R, class... A> [[gnu::noinline]] R sendUncached(id receiver, A... args) {
    SEL sel = SelectorLiteral<Name>::get();
    MethodResolution r =
        objc_resolveCaching(receiver->isa, sel, SendSite<Name, R, A...>::cache, SignatureOf<R, A...>::get());
    return objc_dispatch<R, A...>(r, receiver, sel, args...);
}

// A send through its own cache. When the cache holds the receiving class's current stamp,
// its implementation is the one the class runs and was checked against this call when
// recorded; the key is read again after the implementation, so that a cache being written
// meanwhile is never half read.
template <class Name, class R, class... A> inline R sendCached(id receiver, A... args) {
    SendCache& cache = SendSite<Name, R, A...>::cache;
    std::uint64_t stamp = receiver->isa->dispatchStamp.load(std::memory_order_relaxed);
    if (cache.key.load(std::memory_order_acquire) == stamp) [[likely]] {
        IMP imp = cache.imp.load(std::memory_order_acquire);
        if (cache.key.load(std::memory_order_relaxed) == stamp) [[likely]]
            return reinterpret_cast<R (*)(IMP, id, SEL, A...)>(imp->function)(
                imp, receiver, SelectorLiteral<Name>::interned.load(std::memory_order_relaxed), args...);
    }
    return sendUncached<Name, R, A...>(receiver, args...);
}
} // namespace detail

// Sends a message. R is the result type (objects come back as Ref<>). A nil receiver
// answers zero/nil and runs nothing; a selector the receiver does not answer crashes.
//
// A send written with a selector literal (OBJC_SEL) has a cache of its own holding the
// implementation the receiver's class runs, keyed by the class's dispatch stamp; any other
// send looks the selector up in the class's cache.
template <class R = void, class Name, class... A>
inline auto send(id receiver, SelectorLiteral<Name>, A&&... args) {
    using CR = typename CanonicalResult<R>::type;
    if (!receiver) [[unlikely]]
        return detail::nilAnswer<CR>();
    return detail::sendCached<Name, CR, canonical_t<A>...>(receiver, canonicalize(std::forward<A>(args))...);
}
template <class R = void, class... A> inline auto send(id receiver, SEL sel, A&&... args) {
    using CR = typename CanonicalResult<R>::type;
    if (!receiver) [[unlikely]]
        return detail::nilAnswer<CR>();
    return objc_dispatch<CR, canonical_t<A>...>(objc_resolve(receiver->isa, sel), receiver, sel,
                                                canonicalize(std::forward<A>(args))...);
}
template <class R = void, class... A> auto send(id receiver, const char* selName, A&&... args) {
    return send<R>(receiver, sel_registerName(selName), std::forward<A>(args)...);
}

// A super send: the implementation `cls`'s superclass has at this moment.
template <class R = void, class... A> auto sendSuper(Class cls, id receiver, SEL sel, A&&... args) {
    using CR = typename CanonicalResult<R>::type;
    if (!receiver)
        return detail::nilAnswer<CR>();
    return objc_dispatch<CR, canonical_t<A>...>(objc_resolve(class_getSuperclass(cls), sel), receiver, sel,
                                                canonicalize(std::forward<A>(args))...);
}

// Whether the receiver answers a selector (the platform's respondsToSelector: test).
BOOL objc_responds(id receiver, SEL sel);

// Sends a selector whose result is an object or nothing and whose arguments are objects
// (performSelector:, target-action). Arguments beyond what the selector names are dropped.
Ref<Object> objc_perform(id receiver, SEL sel, id arg1 = nullptr, id arg2 = nullptr, int argCount = -1);

} // namespace objc

#pragma GCC visibility pop
