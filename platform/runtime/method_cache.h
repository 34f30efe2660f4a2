#pragma once
// A class's cache of method look-ups: an open-addressed table from selector to method.
//
// Readers probe it without a lock. Writers (under the runtime's lock) fill a bucket's method
// before its selector, grow by publishing a new table and flush by publishing the shared
// empty table. A table always keeps at least one empty bucket, so a probe ends. Tables that
// were replaced stay allocated until their runtime goes away, so a reader that loaded one
// just before it was replaced never touches freed memory.
//
// The cache holds methods, not implementations: method_setImplementation changes what every
// cache already answers, with no flush.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

#pragma GCC visibility push(default)

namespace objc {

struct Selector;
using SEL = const Selector*;
struct MethodRecord;
using Method = MethodRecord*;

struct MethodCacheBucket {
    std::atomic<SEL> selector{nullptr};
    std::atomic<Method> method{nullptr};
};

class MethodCache {
  public:
    // A table of `capacity` buckets (a power of two), all empty.
    static MethodCache* make(std::uint32_t capacity) {
        void* mem = ::operator new(sizeof(MethodCache) + capacity * sizeof(MethodCacheBucket));
        auto* cache = new (mem) MethodCache(capacity - 1);
        for (std::uint32_t i = 0; i < capacity; ++i)
            new (&cache->bucket(i)) MethodCacheBucket;
        return cache;
    }
    static void destroy(MethodCache* cache) {
        if (!cache)
            return;
        cache->~MethodCache();
        ::operator delete(cache);
    }

    std::uint32_t capacity() const { return mask_ + 1; }
    std::uint32_t occupied() const { return occupied_; }
    // Whether one more entry keeps the table at most three quarters full.
    bool hasRoomForOneMore() const { return (occupied_ + 1) * 4 <= capacity() * 3; }

    // The cached method for `sel`, or nullptr when the table has no entry for it.
    Method find(SEL sel) const {
        for (std::uint32_t i = slot(sel, mask_);; i = (i + 1) & mask_) {
            const MethodCacheBucket& b = bucket(i);
            SEL s = b.selector.load(std::memory_order_acquire);
            if (s == sel) {
                Method m = b.method.load(std::memory_order_relaxed);
                if (!m)
                    __builtin_unreachable(); // a bucket gets its method before its selector
                return m;
            }
            if (!s)
                return nullptr;
        }
    }

    // Writers only, under the runtime's lock, when hasRoomForOneMore().
    void insert(SEL sel, Method m) {
        for (std::uint32_t i = slot(sel, mask_);; i = (i + 1) & mask_) {
            MethodCacheBucket& b = bucket(i);
            SEL s = b.selector.load(std::memory_order_relaxed);
            if (s == sel)
                return;
            if (!s) {
                b.method.store(m, std::memory_order_relaxed);
                b.selector.store(sel, std::memory_order_release);
                ++occupied_;
                return;
            }
        }
    }

    // Copies every entry of `other` (writers only).
    void insertAll(const MethodCache& other) {
        for (std::uint32_t i = 0; i <= other.mask_; ++i)
            if (SEL s = other.bucket(i).selector.load(std::memory_order_relaxed))
                insert(s, other.bucket(i).method.load(std::memory_order_relaxed));
    }

  private:
    explicit MethodCache(std::uint32_t mask) : mask_(mask) {}
    static std::uint32_t slot(SEL sel, std::uint32_t mask) {
        // Selectors are separate heap blocks, 16-byte aligned.
        return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(sel) >> 4) & mask;
    }
    // The buckets live right after the header, in the same allocation.
    MethodCacheBucket& bucket(std::uint32_t i) { return reinterpret_cast<MethodCacheBucket*>(this + 1)[i]; }
    const MethodCacheBucket& bucket(std::uint32_t i) const {
        return reinterpret_cast<const MethodCacheBucket*>(this + 1)[i];
    }

    std::uint32_t mask_;
    std::uint32_t occupied_ = 0;
};

static_assert(sizeof(MethodCache) % alignof(MethodCacheBucket) == 0);

} // namespace objc

#pragma GCC visibility pop
