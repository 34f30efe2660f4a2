#pragma once
// Defines one of the messenger's classes, leaving out what the build's omissions name: an
// omitted class is not defined at all (nor is a class whose superclass is missing), an
// omitted method or instance variable is simply not added.
#include "omissions.h"

#include "runtime/class_builder.h"

#include <optional>

namespace messenger {

class StandInClass {
  public:
    StandInClass(objc::Runtime& rt, const Omissions& omit, const char* name, const char* superclassName)
        : omit_(omit), name_(name) {
        if (!omit.omitsClass(name) && rt.getClass(superclassName))
            builder_.emplace(rt, name, superclassName);
    }

    template <class Native> StandInClass& native() {
        if (builder_)
            builder_->native<Native>();
        return *this;
    }
    StandInClass& ivar(const char* name, objc::IvarOwnership own = objc::IvarOwnership::Strong) {
        if (builder_ && !omit_.omitsIvar(name_, name))
            builder_->ivar(name, "@", own);
        return *this;
    }
    template <class F> StandInClass& method(const char* sel, F f) {
        if (builder_ && !omit_.omitsMethod(name_, sel))
            builder_->method(sel, std::move(f));
        return *this;
    }
    template <class F> StandInClass& classMethod(const char* sel, F f) {
        if (builder_ && !omit_.omitsClassMethod(name_, sel))
            builder_->classMethod(sel, std::move(f));
        return *this;
    }
    // The class, or nullptr when the build leaves it out.
    objc::Class build() { return builder_ ? builder_->build() : nullptr; }

  private:
    const Omissions& omit_;
    const char* name_;
    std::optional<objc::ClassBuilder> builder_;
};

} // namespace messenger
