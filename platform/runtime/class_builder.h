#pragma once
// Defining a class of a stand-in framework or app in C++:
//
//   ClassBuilder(rt, "UILabel", "UIView")
//       .native<UILabelObject>()                       // C++ storage of instances
//       .ivar("_text")                                 // runtime-visible instance variable
//       .ivar<BOOL>("_enabled")                        // one of a scalar type, in the arch's form
//       .method("text", [](UILabelObject* self, SEL) { return Ref<Object>(self->text); })
//       .classMethod("layerClass", ...)
//       .build();
//
// Type strings are derived from the callable's C++ signature for the runtime's arch unless
// given explicitly.
#include "ivar_layout.h"
#include "runtime.h"

#pragma GCC visibility push(default)

namespace objc {

class ClassBuilder {
  public:
    ClassBuilder(Runtime& rt, const char* name, const char* superclassName);
    // Adds methods to an existing class (categories).
    ClassBuilder(Runtime& rt, Class existing);

    template <class Native> ClassBuilder& native() {
        class_setNativeFactory(cls_, [] { return static_cast<Object*>(new Native); });
        return *this;
    }
    ClassBuilder& ivar(const char* name, const char* types = "@", IvarOwnership own = IvarOwnership::Strong,
                       std::size_t size = sizeof(void*));
    // A variable holding a T (BOOL, NSInteger, NSUInteger, CGFloat, the geometry structs,
    // NSRange) with the type string and width T has on the runtime's arch.
    template <class T> ClassBuilder& ivar(const char* name) {
        return ivar(name, std::string(ivarTypes<T>(rt_.is64())).c_str(), IvarOwnership::Scalar,
                    ivarSize<T>(rt_.is64()));
    }

    template <class F> ClassBuilder& method(const char* sel, F f, const char* types = nullptr) {
        add(cls_, sel, imp_make(std::move(f), &rt_),
            types ? std::string(types) : imp_typesFor<F>(rt_.is64()));
        return *this;
    }
    template <class F> ClassBuilder& classMethod(const char* sel, F f, const char* types = nullptr) {
        add(cls_->isa, sel, imp_make(std::move(f), &rt_),
            types ? std::string(types) : imp_typesFor<F>(rt_.is64()));
        return *this;
    }
    Class build();
    Class cls() const { return cls_; }

  private:
    void add(Class target, const char* sel, IMP imp, const std::string& types);
    Runtime& rt_;
    Class cls_;
};

// A framework of the stand-in platform installs its classes into each new runtime, in
// the order of `rank` (Foundation before UIKit, ...).
struct FrameworkInstaller {
    const char* name;
    int rank;
    void (*install)(Runtime&);
};
void registerFramework(FrameworkInstaller f);
void installFrameworks(Runtime& rt);

#define BRIMOLT_FRAMEWORK_CONCAT2(a, b) a##b
#define BRIMOLT_FRAMEWORK_CONCAT(a, b) BRIMOLT_FRAMEWORK_CONCAT2(a, b)
// Registers a framework installer from a .cpp file of the platform library.
#define BRIMOLT_FRAMEWORK(name, rank, fn)                                                                    \
    static const bool BRIMOLT_FRAMEWORK_CONCAT(brimoltFramework_, __LINE__) =                                \
        (::objc::registerFramework({name, rank, fn}), true)

} // namespace objc

#pragma GCC visibility pop
