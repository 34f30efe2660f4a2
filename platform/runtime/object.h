#pragma once
// Objects, strong references and zeroing weak references.
#include <atomic>
#include <cstddef>
#include <mutex>
#include <type_traits>
#include <utility>

#pragma GCC visibility push(default)

namespace objc {

class ClassRecord;
using Class = ClassRecord*;
class Object;
using id = Object*;

struct WeakControl;

// Every object of the runtime. Native stand-in classes derive from it in C++ to keep their
// own data; the runtime-visible layout is the class's instance variables, which live in
// `ivarStorage` at the offsets the class gives them.
class Object {
  public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    Class isa = nullptr;
    std::atomic<long> refCount{1};
    std::atomic<WeakControl*> weakControl{nullptr};
    std::byte* ivarStorage = nullptr;
};

Object* objc_retain(Object* obj);
void objc_release(Object* obj);
// Retains unless the object has begun deallocating; answers whether it did.
bool objc_tryRetain(Object* obj);

// A counted ("strong") reference.
template <class T = Object> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : p_(p) {
        if (p_)
            objc_retain(p_);
    }
    Ref(const Ref& o) : Ref(o.p_) {}
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& o) noexcept : p_(static_cast<T*>(o.release())) {}
    ~Ref() {
        if (p_)
            objc_release(p_);
    }

    Ref& operator=(Ref o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    // Takes over a reference the caller already owns (+1).
    static Ref adopt(T* p) {
        Ref r;
        r.p_ = p;
        return r;
    }
    T* release() { return std::exchange(p_, nullptr); }

    T* get() const { return p_; }
    operator T*() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

  private:
    T* p_ = nullptr;
};

// The platform's "not owned" reference: becomes nil when its object goes away.
struct WeakControl {
    std::mutex mutex;
    Object* object;
    std::atomic<long> refs;
};

WeakControl* objc_weakControl(Object* obj); // +1 on the control block
void objc_weakControlRelease(WeakControl* c);
Object* objc_weakLoadRetained(WeakControl* c); // +1 on the object, or nullptr

template <class T = Object> class Weak {
  public:
    Weak() = default;
    Weak(T* p) { assign(p); }
    Weak(const Weak& o) : c_(o.c_) {
        if (c_)
            c_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    Weak& operator=(const Weak& o) {
        if (this != &o) {
            reset();
            c_ = o.c_;
            if (c_)
                c_->refs.fetch_add(1, std::memory_order_relaxed);
        }
        return *this;
    }
    Weak& operator=(T* p) {
        reset();
        assign(p);
        return *this;
    }
    ~Weak() { reset(); }

    Ref<T> lock() const {
        if (!c_)
            return nullptr;
        return Ref<T>::adopt(static_cast<T*>(objc_weakLoadRetained(c_)));
    }

  private:
    void assign(T* p) { c_ = p ? objc_weakControl(p) : nullptr; }
    void reset() {
        if (c_)
            objc_weakControlRelease(std::exchange(c_, nullptr));
    }
    WeakControl* c_ = nullptr;
};

// Checked downcast of an object to the native C++ class that backs it.
template <class T> T* native_cast(Object* o) {
    return o ? dynamic_cast<T*>(o) : nullptr;
}
template <class T> Ref<T> native_cast(const Ref<Object>& o) {
    return Ref<T>(native_cast<T>(o.get()));
}

} // namespace objc

#pragma GCC visibility pop
