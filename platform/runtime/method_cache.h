#pragma once
// A class's cache of method look-ups. Readers probe it without a lock; writers (under the
// runtime's lock) fill a bucket's method before its selector, grow by publishing a new
// table, and flush by publishing the shared empty table. Tables that were replaced stay
// allocated until the runtime goes away, so a reader never touches freed memory.
#include "runtime.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace objc {

struct MethodCacheBucket {
    std::atomic<SEL> selector{nullptr};
    std::atomic<Method> method{nullptr};
};

struct MethodCache {
    std::uint32_t mask = 0; // capacity - 1; capacity is a power of two
    std::uint32_t occupied = 0;
    std::unique_ptr<MethodCacheBucket[]> buckets;

    static MethodCache* make(std::uint32_t capacity) {
        auto* c = new MethodCache;
        c->mask = capacity - 1;
        c->buckets = std::make_unique<MethodCacheBucket[]>(capacity);
        return c;
    }
    static std::uint32_t slot(SEL sel, std::uint32_t mask) {
        auto v = reinterpret_cast<std::uintptr_t>(sel);
        return static_cast<std::uint32_t>((v >> 4) ^ (v >> 12)) & mask;
    }
    Method find(SEL sel) const {
        for (std::uint32_t i = slot(sel, mask), n = 0; n <= mask; i = (i + 1) & mask, ++n) {
            SEL s = buckets[i].selector.load(std::memory_order_acquire);
            if (s == sel) return buckets[i].method.load(std::memory_order_relaxed);
            if (!s) return nullptr;
        }
        return nullptr;
    }
    // Writers only, under the runtime's lock, with room left.
    void insert(SEL sel, Method m) {
        for (std::uint32_t i = slot(sel, mask);; i = (i + 1) & mask) {
            SEL s = buckets[i].selector.load(std::memory_order_relaxed);
            if (s == sel) return;
            if (!s) {
                buckets[i].method.store(m, std::memory_order_relaxed);
                buckets[i].selector.store(sel, std::memory_order_release);
                ++occupied;
                return;
            }
        }
    }
};

} // namespace objc
