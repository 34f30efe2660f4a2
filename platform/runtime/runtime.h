#pragma once
// The object runtime: classes, selectors, methods, instance variables and message
// dispatch. One Runtime exists per simulated process; by-name look-ups resolve in the
// runtime made current on the calling thread.
#include "crash.h"
#include "encoding.h"
#include "object.h"
#include "types.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace objc {

// ---- selectors ---------------------------------------------------------------------------
struct Selector {
    std::string name;
};
SEL sel_registerName(std::string_view name);
const char* sel_getName(SEL sel);
// Number of arguments a selector names (its colons).
unsigned sel_argumentCount(SEL sel);

// A selector interned once per call site.
#define OBJC_SEL(literal)                                                                           \
    ([]() -> ::objc::SEL {                                                                         \
        static const ::objc::SEL s_ = ::objc::sel_registerName(literal);                           \
        return s_;                                                                                 \
    }())

// ---- implementations ---------------------------------------------------------------------
// An implementation is a callable value: a typed C++ function with optional context.
// Forwarding implementations raise the unrecognised-selector crash when called; a
// super-forwarder asks its class for the implementation in effect at each call.
struct ImpRecord {
    enum class Kind : unsigned char { Typed, Forward, SuperForward };
    Kind kind = Kind::Typed;
    const void* signatureTag = nullptr; // identity of the C++ signature the function has
    void* function = nullptr;           // R(*)(const ImpRecord*, id, SEL, A...)
    Class forwardClass = nullptr;       // SuperForward: whose implementation to call
    std::string description;            // for crash reports of mismatched calls
    virtual ~ImpRecord() = default;
};
using IMP = const ImpRecord*;

class Runtime;

// ---- methods and instance variables ------------------------------------------------------
struct MethodRecord {
    SEL selector;
    Types types;
    std::atomic<IMP> imp;
    Class owner;
};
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

struct MethodCache;

class ClassRecord : public Object {
public:
    std::string name;
    Class superclass = nullptr;
    bool isMeta = false;
    bool registered = false;
    Runtime* runtime = nullptr;
    NativeFactory factory = nullptr; // inherited from the nearest class that has one
    std::size_t instanceSize = 0;    // bytes of instance-variable storage, superclasses included
    std::vector<std::unique_ptr<IvarRecord>> ivars;
    std::unordered_map<SEL, std::unique_ptr<MethodRecord>> methods;
    std::vector<Class> subclasses;
    std::atomic<MethodCache*> cache{nullptr};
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
    IMP forwardingImp() const { return forward_; }
    IMP superForwarder(Class cls);

    // Diagnostics of the runtime itself (the loader and the hooking API write here too).
    std::function<void(std::string_view)> log;
    // What hosts this runtime (the simulated process); opaque to the runtime.
    void* owner = nullptr;

    // internals shared with the implementation files
    std::recursive_mutex& mutex() const { return mutex_; }
    Class createClassPair(Class superclass, std::string_view name);
    void registerClass(Class cls);
    void flushCaches(Class cls);
    void retireCache(MethodCache* c);
    MethodCache* emptyCache() const { return empty_; }
    static Method noMethod();

private:
    Arch arch_;
    mutable std::recursive_mutex mutex_;
    std::unordered_map<std::string, Class> classes_;
    std::vector<std::unique_ptr<ClassRecord>> owned_;
    std::vector<std::unique_ptr<ImpRecord>> imps_;
    std::unordered_map<Class, IMP> superForwarders_;
    std::vector<MethodCache*> retired_;
    MethodCache* empty_;
    IMP forward_;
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

// Method look-up through the class's cache; Runtime::noMethod() when nothing answers.
Method objc_lookUpMethod(Class cls, SEL sel);

[[noreturn]] void objc_unrecognizedSelector(id receiver, SEL sel);
[[noreturn]] void objc_signatureMismatch(id receiver, SEL sel, Types expected, std::string_view why);

// ---- implementations from C++ callables ----------------------------------------------------
namespace detail {

template <class F>
struct CallableTraits : CallableTraits<decltype(&F::operator())> {};
template <class C, class R, class Self, class... A>
struct CallableTraits<R (C::*)(Self, SEL, A...) const> {
    using Result = R;
    using SelfType = Self;
    using Args = std::tuple<A...>;
};
template <class C, class R, class Self, class... A>
struct CallableTraits<R (C::*)(Self, SEL, A...)> : CallableTraits<R (C::*)(Self, SEL, A...) const> {};
template <class R, class Self, class... A>
struct CallableTraits<R (*)(Self, SEL, A...)> {
    using Result = R;
    using SelfType = Self;
    using Args = std::tuple<A...>;
};

template <class T>
inline T castArg(canonical_t<T> v, id self, SEL sel) {
    if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Object, std::remove_pointer_t<T>> &&
                  !std::is_same_v<T, id> && !std::is_same_v<T, Class>) {
        using N = std::remove_pointer_t<T>;
        auto* p = dynamic_cast<N*>(v);
        if (v && !p) objc_signatureMismatch(self, sel, nullptr, "an argument is not of the expected class");
        return p;
    } else {
        return static_cast<T>(v);
    }
}

template <class Self>
inline Self castSelf(id self, SEL sel) {
    if constexpr (std::is_same_v<Self, id>) {
        return self;
    } else {
        using T = std::remove_pointer_t<Self>;
        auto* p = dynamic_cast<T*>(self);
        if (self && !p) objc_signatureMismatch(self, sel, nullptr, "receiver is not of the method's class");
        return p;
    }
}

template <class F, class R, class Self, class Tuple>
struct TypedImp;
template <class F, class R, class Self, class... A>
struct TypedImp<F, R, Self, std::tuple<A...>> : ImpRecord {
    using CR = typename CanonicalResult<R>::type;
    F callable;
    explicit TypedImp(F f) : callable(std::move(f)) {
        kind = Kind::Typed;
        signatureTag = SignatureOf<CR, canonical_t<A>...>::get().tag;
        function = reinterpret_cast<void*>(&thunk);
    }
    static CR thunk(const ImpRecord* self, id receiver, SEL sel, canonical_t<A>... args) {
        auto* me = static_cast<const TypedImp*>(self);
        return const_cast<F&>(me->callable)(castSelf<Self>(receiver, sel), sel, castArg<A>(args, receiver, sel)...);
    }
};

} // namespace detail

template <class F>
using imp_signature_t = typename detail::CallableTraits<std::decay_t<F>>::Args;

// Makes an implementation from a callable `R (Self self, SEL _cmd, A... args)`; Self is `id`
// or a pointer to the native class backing the receiver (checked at each call). The
// implementation lives as long as the runtime (the current one unless given).
template <class F>
IMP imp_make(F&& f, Runtime* rt = nullptr) {
    using Tr = detail::CallableTraits<std::decay_t<F>>;
    auto rec = std::make_unique<detail::TypedImp<std::decay_t<F>, typename Tr::Result, typename Tr::SelfType,
                                                 typename Tr::Args>>(std::forward<F>(f));
    return (rt ? *rt : Runtime::require()).adopt(std::move(rec));
}

// The type string of an implementation made from F, for the given word size.
template <class F>
std::string imp_typesFor(bool is64) {
    using Tr = detail::CallableTraits<std::decay_t<F>>;
    return std::apply(
        [is64](auto... a) {
            return SignatureOf<typename CanonicalResult<typename Tr::Result>::type, canonical_t<decltype(a)>...>::build(
                is64);
        },
        typename Tr::Args{});
}

// ---- calling -------------------------------------------------------------------------------
template <class R, class... A>
R imp_invoke(IMP imp, id self, SEL sel, A... args) {
    const Signature& sig = SignatureOf<R, A...>::get();
    if (imp->signatureTag == sig.tag) [[likely]]
        return reinterpret_cast<R (*)(IMP, id, SEL, A...)>(imp->function)(imp, self, sel, args...);
    switch (imp->kind) {
    case ImpRecord::Kind::Forward:
        objc_unrecognizedSelector(self, sel);
    case ImpRecord::Kind::SuperForward:
        return imp_invoke<R, A...>(class_getMethodImplementation(imp->forwardClass, sel), self, sel, args...);
    default:
        objc_signatureMismatch(self, sel, sig.types64, "the implementation has another C++ signature");
    }
}

// Calls an implementation as the platform calls a function pointer: receiver, selector,
// arguments. A nil receiver still runs it (as on the device); an empty IMP does nothing.
template <class R, class... A>
auto imp_call(IMP imp, id self, SEL sel, A&&... args) {
    using CR = typename CanonicalResult<R>::type;
    if (!imp) {
        if constexpr (std::is_void_v<CR>) return;
        else return CR{};
    }
    return imp_invoke<CR, canonical_t<A>...>(imp, self, sel, canonicalize(std::forward<A>(args))...);
}

template <class R, class... A>
R objc_dispatch(Method m, id self, SEL sel, A... args) {
    const Signature& sig = SignatureOf<R, A...>::get();
    bool is64 = m->owner->runtime->is64();
    if (m->types != sig.typesFor(is64)) [[unlikely]]
        objc_signatureMismatch(self, sel, m->types, "the call does not fit the method's type string");
    return imp_invoke<R, A...>(m->imp.load(std::memory_order_acquire), self, sel, args...);
}

// Sends a message. R is the result type (objects come back as Ref<>). A nil receiver
// answers zero/nil and runs nothing; a selector the receiver does not answer crashes.
template <class R = void, class... A>
auto send(id receiver, SEL sel, A&&... args) {
    using CR = typename CanonicalResult<R>::type;
    if (!receiver) {
        if constexpr (std::is_void_v<CR>) return;
        else return CR{};
    }
    Method m = objc_lookUpMethod(receiver->isa, sel);
    if (m == Runtime::noMethod()) [[unlikely]]
        objc_unrecognizedSelector(receiver, sel);
    return objc_dispatch<CR, canonical_t<A>...>(m, receiver, sel, canonicalize(std::forward<A>(args))...);
}
template <class R = void, class... A>
auto send(id receiver, const char* selName, A&&... args) {
    return send<R>(receiver, sel_registerName(selName), std::forward<A>(args)...);
}

// A super send: the implementation `cls`'s superclass has at this moment.
template <class R = void, class... A>
auto sendSuper(Class cls, id receiver, SEL sel, A&&... args) {
    using CR = typename CanonicalResult<R>::type;
    if (!receiver) {
        if constexpr (std::is_void_v<CR>) return;
        else return CR{};
    }
    Method m = objc_lookUpMethod(class_getSuperclass(cls), sel);
    if (m == Runtime::noMethod()) objc_unrecognizedSelector(receiver, sel);
    return objc_dispatch<CR, canonical_t<A>...>(m, receiver, sel, canonicalize(std::forward<A>(args))...);
}

// Whether the receiver answers a selector (the platform's respondsToSelector: test).
BOOL objc_responds(id receiver, SEL sel);

// Sends a selector whose result is an object or nothing and whose arguments are objects
// (performSelector:, target-action). Arguments beyond what the selector names are dropped.
Ref<Object> objc_perform(id receiver, SEL sel, id arg1 = nullptr, id arg2 = nullptr, int argCount = -1);

} // namespace objc
