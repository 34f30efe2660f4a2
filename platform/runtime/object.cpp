#include "object.h"

#include "runtime_internals.h"

#include <cstring>
#include <limits>
#include <new>

namespace objc {

namespace {
// Set while an object runs its dealloc, so retains and releases during it change nothing.
constexpr long kDeallocating = std::numeric_limits<long>::min() / 2;
constexpr long kImmortal = 1L << 40;
} // namespace

// Objects freed by object_dispose have handed their weak control block back already; what
// else is deleted (classes, when their runtime goes) hands it back here.
Object::~Object() {
    if (WeakControl* c = weakControl.exchange(nullptr)) {
        {
            std::lock_guard lock(c->mutex);
            c->object = nullptr;
        }
        objc_weakControlRelease(c);
    }
}

Object* objc_retain(Object* obj) {
    if (obj)
        obj->refCount.fetch_add(1, std::memory_order_relaxed);
    return obj;
}

bool objc_tryRetain(Object* obj) {
    long n = obj->refCount.load(std::memory_order_relaxed);
    while (n > 0)
        if (obj->refCount.compare_exchange_weak(n, n + 1, std::memory_order_relaxed))
            return true;
    return false;
}

void objc_release(Object* obj) {
    if (!obj)
        return;
    long before = obj->refCount.fetch_sub(1, std::memory_order_acq_rel);
    if (before != 1)
        return;
    if (obj->isa && obj->isa->isMeta) { // classes are never freed
        obj->refCount.store(kImmortal);
        return;
    }
    obj->refCount.store(kDeallocating, std::memory_order_relaxed);
    if (WeakControl* c = obj->weakControl.load(std::memory_order_acquire)) {
        std::lock_guard lock(c->mutex);
        c->object = nullptr;
    }
    if (obj->isa)
        send<void>(obj, OBJC_SEL("dealloc"));
    else
        delete obj;
}

WeakControl* objc_weakControl(Object* obj) {
    WeakControl* c = obj->weakControl.load(std::memory_order_acquire);
    if (!c) {
        auto* fresh = new WeakControl{{}, obj, {1}}; // one reference held by the object
        if (obj->weakControl.compare_exchange_strong(c, fresh, std::memory_order_acq_rel))
            c = fresh;
        else
            delete fresh;
    }
    c->refs.fetch_add(1, std::memory_order_relaxed);
    return c;
}

void objc_weakControlRelease(WeakControl* c) {
    if (c && c->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete c;
}

Object* objc_weakLoadRetained(WeakControl* c) {
    std::lock_guard lock(c->mutex);
    if (c->object && objc_tryRetain(c->object))
        return c->object;
    return nullptr;
}

// Frees an object: its instance variables, its weak control block, its C++ part. Its storage
// stays, holding a tombstone of the class's tombstone class, until the runtime goes: a
// message sent to it afterwards ends the process ("message sent to deallocated instance")
// rather than reaching whatever the memory holds next, and no new object takes its address.
void object_dispose(Object* obj) {
    if (Class cls = obj->isa; cls && obj->ivarStorage) {
        for (Class c = cls; c; c = c->superclass)
            for (auto& iv : internals(c)->ivars) {
                auto* cell = reinterpret_cast<void**>(obj->ivarStorage + iv->offset);
                if (iv->ownership == IvarOwnership::Strong)
                    objc_release(static_cast<Object*>(*cell));
                else if (iv->ownership == IvarOwnership::Weak)
                    objc_weakControlRelease(static_cast<WeakControl*>(*cell));
            }
        delete[] obj->ivarStorage;
        obj->ivarStorage = nullptr;
    }
    if (WeakControl* c = obj->weakControl.exchange(nullptr))
        objc_weakControlRelease(c);
    Class cls = obj->isa;
    Class tomb = cls ? internals(cls)->zombieClass.load(std::memory_order_acquire) : nullptr;
    if (cls && !tomb)
        tomb = cls->runtime->state().zombieClassFor(cls);
    if (!tomb) {
        delete obj;
        return;
    }
    obj->~Object();
    Object* zombie = ::new (static_cast<void*>(obj)) Object;
    zombie->isa = tomb;
    zombie->refCount.store(kDeallocating, std::memory_order_relaxed);
    Runtime::State& rt = cls->runtime->state();
    std::lock_guard lock(rt.zombiesMutex);
    rt.zombies.push_back(zombie);
}

Ref<Object> class_createInstance(Class cls) {
    if (!cls || cls->isMeta)
        return nullptr;
    ClassInternals* ci = internals(cls);
    Object* obj = ci->factory ? ci->factory() : new Object;
    obj->isa = cls;
    if (ci->instanceSize) {
        obj->ivarStorage = new std::byte[ci->instanceSize];
        std::memset(obj->ivarStorage, 0, ci->instanceSize);
    }
    return Ref<Object>::adopt(obj);
}

std::byte* object_getIvarStorage(id obj) {
    return obj ? obj->ivarStorage : nullptr;
}

Ref<Object> object_getIvar(id obj, Ivar ivar) {
    if (!obj || !ivar || !obj->ivarStorage)
        return nullptr;
    auto* cell = reinterpret_cast<void**>(obj->ivarStorage + ivar->offset);
    switch (ivar->ownership) {
    case IvarOwnership::Strong:
    case IvarOwnership::Unretained:
        return Ref<Object>(static_cast<Object*>(*cell));
    case IvarOwnership::Weak:
        return *cell ? Ref<Object>::adopt(objc_weakLoadRetained(static_cast<WeakControl*>(*cell))) : nullptr;
    case IvarOwnership::Scalar:
        return nullptr;
    }
    return nullptr;
}

void object_setIvar(id obj, Ivar ivar, id value) {
    if (!obj || !ivar || !obj->ivarStorage)
        return;
    auto* cell = reinterpret_cast<void**>(obj->ivarStorage + ivar->offset);
    switch (ivar->ownership) {
    case IvarOwnership::Strong: {
        objc_retain(value);
        objc_release(static_cast<Object*>(std::exchange(*cell, value)));
        break;
    }
    case IvarOwnership::Unretained:
        *cell = value;
        break;
    case IvarOwnership::Weak: {
        WeakControl* fresh = value ? objc_weakControl(value) : nullptr;
        objc_weakControlRelease(static_cast<WeakControl*>(std::exchange(*cell, fresh)));
        break;
    }
    case IvarOwnership::Scalar:
        break;
    }
}

} // namespace objc
