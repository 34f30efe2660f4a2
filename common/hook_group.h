#pragma once
// A set of method replacements and additions that a library installs together.
//
// Entries are taken in order. Each host class is looked up by name at installation; a class
// or method that does not exist leaves its entry without effect, silently, and no entry
// depends on an earlier one. Replacing goes through MSHookMessageEx and leaves the replaced
// implementation in a slot that the group owns, one per replaced method, so hooks of several
// libraries stack. A replacement is handed only its own slot's implementation (`original`).
// Adding never replaces: a class that already has its own method of that selector keeps it.
//
//   group.replace<void(id)>("XMPPConnection", "sendDeliveryReceiptAck:",
//                           [this](auto original, id self, SEL cmd, id ack) { ... original(self, cmd, ack);
//                           });
//   group.add("WAListsViewController", "deleteAllPressed", [this](id self, SEL) { ... });
//
// An added method carries the type string of its C++ signature on the running processor.
#include "common/suite.h"

#include <memory>
#include <string>
#include <vector>

namespace brimolt {

// The implementation a replacement replaced, as its slot holds it at each call. Sig is the
// method's result and arguments after the receiver and selector: `void(BOOL)`.
template <class Sig> class Original;
template <class R, class... A> class Original<R(A...)> {
  public:
    explicit Original(const IMP& slot) : slot_(&slot) {}
    auto operator()(id self, SEL cmd, A... args) const {
        return objc::imp_call<R>(*slot_, self, cmd, args...);
    }

  private:
    const IMP* slot_;
};

// The implementation of a method `R (id self, SEL cmd, A...)` that runs
// `replacement(Original<R(A...)>, self, cmd, args...)`, its original being what `slot` holds.
template <class Sig> struct ReplacementOf;
template <class R, class... A> struct ReplacementOf<R(A...)> {
    template <class F> static IMP make(const IMP& slot, F replacement) {
        return objc::imp_make([original = Original<R(A...)>(slot),
                               replacement = std::move(replacement)](id self, SEL cmd, A... args) -> R {
            return replacement(original, self, cmd, args...);
        });
    }
};

class HookGroup {
  public:
    explicit HookGroup(std::string name) : name_(std::move(name)) {}

    // Replaces the method with `replacement(original, self, cmd, args...)`; Sig is the method's
    // result and arguments after the receiver and selector.
    template <class Sig, class F>
    HookGroup& replace(const char* className, const char* selector, F replacement) {
        IMP* slot = slots_.emplace_back(std::make_unique<IMP>(nullptr)).get();
        entries_.push_back(
            {className, selector, ReplacementOf<Sig>::make(*slot, std::move(replacement)), slot, {}});
        return *this;
    }
    // Adds `implementation(self, cmd, args...)`.
    template <class F> HookGroup& add(const char* className, const char* selector, F implementation) {
        std::string types = objc::imp_typesFor<F>(Runtime::require().is64());
        entries_.push_back(
            {className, selector, objc::imp_make(std::move(implementation)), nullptr, std::move(types)});
        return *this;
    }

    void install() const;
    const std::string& name() const { return name_; }

  private:
    struct Entry {
        std::string className;
        std::string selector;
        IMP implementation;
        IMP* slot; // replacing when set, adding otherwise
        std::string types;
    };
    std::string name_;
    std::vector<Entry> entries_;
    // Each slot lives apart, so a replacement's hold on it survives the group being moved.
    std::vector<std::unique_ptr<IMP>> slots_;
};

} // namespace brimolt
