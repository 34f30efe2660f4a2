#pragma once
// MSHookIvar: an instance variable of an object, by name, as a reference to it.
//
//   MSHookIvar<BOOL>(self, "_enabled") = YES;
//   CGFloat radius = MSHookIvar<CGFloat>(self, "_cornerRadius");
//   Ref<> label = MSHookIvar<id>(self, "_label");
//   MSHookIvar<id>(self, "_label") = otherLabel;
//
// The variable is found by name along the object's class and its superclasses, never through
// a C++ layout, and read and written in place in the object's variable storage. T is what the
// variable holds: id for an object, or BOOL, NSInteger, NSUInteger, CGFloat, CGPoint, CGSize,
// CGRect, NSRange, kept in the widths of the object's processor (a CGFloat variable holds a
// float on a 32-bit processor). An object variable reads as what it holds, nil for a weak one
// whose object has gone, and takes a new object as its ownership says: a strong variable
// retains it and lets the old one go, a weak one lets it go unretained.
//
// As on the device, the reference is unchecked where it matters: a nil object or a class
// without the variable is the platform's crash (the device reads through a null reference), and
// so is a variable that does not hold a T. The reference lasts no longer than the object.
#include "runtime/ivar_layout.h"
#include "runtime/runtime.h"

#include <string_view>

#pragma GCC visibility push(default)

namespace objc {

// The variable `name` of `self`, holding a value of type string `types` on the object's
// processor (`types` as the runtime keeps them: "@" for any object); crashes otherwise.
Ivar MSHookIvarLookUp(id self, const char* name, std::string_view types32, std::string_view types64);

// What MSHookIvar answers for a scalar or struct variable.
template <class T> class IvarReference {
  public:
    IvarReference(id self, const char* name)
        : self_(self), ivar_(MSHookIvarLookUp(self, name, ivarTypes<T>(false), ivarTypes<T>(true))),
          is64_(self->isa->runtime->is64()) {}
    IvarReference(const IvarReference&) = default;

    operator T() const { return ivarLoad<T>(cell(), is64_); }
    const IvarReference& operator=(const T& value) const {
        ivarStore<T>(cell(), is64_, value);
        return *this;
    }
    // Assigning one variable to another copies the value, as between two references.
    const IvarReference& operator=(const IvarReference& other) const { return *this = static_cast<T>(other); }

  private:
    std::byte* cell() const { return object_getIvarStorage(self_) + ivar_getOffset(ivar_); }
    id self_;
    Ivar ivar_;
    bool is64_;
};

// What MSHookIvar answers for an object variable. Read as an `id`, it keeps the object it read
// alive while the reference lasts.
template <> class IvarReference<id> {
  public:
    IvarReference(id self, const char* name) : self_(self), ivar_(MSHookIvarLookUp(self, name, "@", "@")) {}
    IvarReference(const IvarReference& other) : self_(other.self_), ivar_(other.ivar_) {}

    Ref<> get() const { return object_getIvar(self_, ivar_); }
    operator Ref<>() const { return get(); }
    operator id() const {
        held_ = get();
        return held_.get();
    }
    const IvarReference& operator=(id value) const {
        object_setIvar(self_, ivar_, value);
        return *this;
    }
    const IvarReference& operator=(const IvarReference& other) const { return *this = other.get().get(); }

  private:
    id self_;
    Ivar ivar_;
    mutable Ref<> held_;
};

// A variable passes as the value it holds in a message.
template <class T> struct Canonical<IvarReference<T>> { using type = canonical_t<T>; };

// The variable `name` of `self` as a reference to a T.
template <class T> IvarReference<T> MSHookIvar(id self, const char* name) {
    return IvarReference<T>(self, name);
}

} // namespace objc

#pragma GCC visibility pop
