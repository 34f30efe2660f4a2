#pragma once
// Blocks: objects holding a callable. A nil block is a null reference; copying a block
// hands back the same immutable object.
//
// A block's signature is the canonical form of its lambda's (object pointers and strong
// references travel as `id`, floats as CGFloat), so a block taking `UIViewObject*` is called
// with any object expression and checks the argument's class when it runs.
#include "runtime.h"

#include <functional>
#include <memory>

#pragma GCC visibility push(default)

namespace objc {

class BlockObject : public Object {
  public:
    const void* signatureTag = nullptr; // SignatureOf<result, canonical arguments...>::tag
    std::shared_ptr<void> callable;     // std::function of that signature
};

namespace detail {

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using element = T; };

template <class T>
inline constexpr bool isTypedObjectPointer =
    std::is_pointer_v<T>&& std::is_base_of_v<Object, std::remove_pointer_t<T>> && !std::is_same_v<T, id> &&
    !std::is_same_v<T, Class>;

// How a block's result travels: a strong reference as Ref<Object>, a borrowed object as id.
template <class R> struct BlockResult { using type = R; };
template <class T> struct BlockResult<Ref<T>> { using type = Ref<Object>; };
template <class T>
requires isTypedObjectPointer<T*>
struct BlockResult<T*> {
    using type = Object*;
};
template <class R> using block_result_t = typename BlockResult<std::remove_cvref_t<R>>::type;

[[noreturn]] void block_wrongClass(const char* what);

// From the canonical value a block receives to the parameter type its lambda declares.
template <class T> std::remove_cvref_t<T> blockArgument(canonical_t<T> v) {
    using U = std::remove_cvref_t<T>;
    if constexpr (IsRef<U>::value) {
        using N = typename IsRef<U>::element;
        auto* p = dynamic_cast<N*>(v);
        if (v && !p)
            block_wrongClass("a block argument is not of the expected class");
        return U(p);
    } else if constexpr (isTypedObjectPointer<U>) {
        auto* p = dynamic_cast<U>(v);
        if (v && !p)
            block_wrongClass("a block argument is not of the expected class");
        return p;
    } else {
        return static_cast<U>(v);
    }
}

// From a block's canonical result to the type the caller asked for.
template <class R> R blockResultAs(block_result_t<R> v) {
    if constexpr (std::is_same_v<R, block_result_t<R>>) {
        return v;
    } else if constexpr (IsRef<R>::value) {
        using N = typename IsRef<R>::element;
        auto* p = dynamic_cast<N*>(v.get());
        if (v && !p)
            block_wrongClass("a block returned an object of another class");
        return R(p);
    } else {
        auto* p = dynamic_cast<R>(v);
        if (v && !p)
            block_wrongClass("a block returned an object of another class");
        return p;
    }
}

template <class F> struct BlockTraits : BlockTraits<decltype(&F::operator())> {};
template <class C, class R, class... A> struct BlockTraits<R (C::*)(A...) const> {
    using Result = block_result_t<R>;
    using Function = std::function<Result(canonical_t<A>...)>;
    static const void* tag() { return &SignatureOf<Result, canonical_t<A>...>::tag; }
    template <class F> static Function wrap(F&& f) {
        return [f = std::forward<F>(f)](canonical_t<A>... args) mutable -> Result {
            if constexpr (std::is_void_v<Result>)
                f(blockArgument<A>(args)...);
            else
                return f(blockArgument<A>(args)...);
        };
    }
};
template <class C, class R, class... A>
struct BlockTraits<R (C::*)(A...)> : BlockTraits<R (C::*)(A...) const> {};

} // namespace detail

Ref<Object> block_wrap(const void* signatureTag, std::shared_ptr<void> callable);

// Makes a block from a lambda; its parameters are the block's arguments. The block is an
// object of the current runtime.
template <class F> Ref<Object> block_make(F&& f) {
    using Tr = detail::BlockTraits<std::decay_t<F>>;
    return block_wrap(Tr::tag(), std::make_shared<typename Tr::Function>(Tr::wrap(std::forward<F>(f))));
}

// Calls a block with the given result type and arguments; calling nil or calling with a
// signature the block does not have is the platform's crash.
template <class R = void, class... A> R block_call(id block, A... args) {
    using Result = detail::block_result_t<R>;
    using Function = std::function<Result(canonical_t<A>...)>;
    auto* b = native_cast<BlockObject>(block);
    if (!b)
        throw Crash(block ? "called an object that is not a block" : "called a nil block");
    if (!signature_same(b->signatureTag, &SignatureOf<Result, canonical_t<A>...>::tag))
        throw Crash("block called with another signature");
    auto& fn = *static_cast<Function*>(b->callable.get());
    if constexpr (std::is_void_v<R>)
        fn(canonicalize(args)...);
    else
        return detail::blockResultAs<R>(fn(canonicalize(args)...));
}

} // namespace objc

#pragma GCC visibility pop
