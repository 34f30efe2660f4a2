#pragma once
// Blocks: objects holding a callable. A nil block is a null reference; copying a block
// hands back the same immutable object.
#include "runtime.h"

#include <functional>

namespace objc {

class BlockObject : public Object {
public:
    const void* signatureTag = nullptr;
    std::shared_ptr<void> callable; // std::function<R(A...)> for the tag's signature
};

namespace detail {
template <class F>
struct BlockTraits : BlockTraits<decltype(&F::operator())> {};
template <class C, class R, class... A>
struct BlockTraits<R (C::*)(A...) const> {
    using Function = std::function<R(A...)>;
    static const void* tag() { return SignatureOf<R, A...>::get().tag; }
};
template <class C, class R, class... A>
struct BlockTraits<R (C::*)(A...)> : BlockTraits<R (C::*)(A...) const> {};
} // namespace detail

Ref<Object> block_wrap(const void* signatureTag, std::shared_ptr<void> callable);

// Makes a block from a lambda; its parameters are the block's arguments.
template <class F>
Ref<Object> block_make(F&& f) {
    using Tr = detail::BlockTraits<std::decay_t<F>>;
    return block_wrap(Tr::tag(), std::make_shared<typename Tr::Function>(std::forward<F>(f)));
}

// Calls a block with the given result type and arguments; calling nil or calling with a
// signature the block does not have is the platform's crash.
template <class R = void, class... A>
R block_call(id block, A... args) {
    auto* b = native_cast<BlockObject>(block);
    if (!b) throw Crash(block ? "called an object that is not a block" : "called a nil block");
    if (b->signatureTag != SignatureOf<R, A...>::get().tag) throw Crash("block called with another signature");
    return (*static_cast<std::function<R(A...)>*>(b->callable.get()))(args...);
}

} // namespace objc
