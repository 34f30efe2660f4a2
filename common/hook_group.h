#pragma once
// A set of method replacements and additions that a library installs together.
//
// Entries are taken in order. Each host class is looked up by name at installation; a class
// or method that does not exist leaves its entry without effect, silently, and no entry
// depends on an earlier one. Replacing goes through MSHookMessageEx and leaves the replaced
// implementation in the entry's slot, so hooks of several libraries stack. Adding never
// replaces: a class that already has its own method of that selector keeps it.
#include "runtime/runtime.h"

#include <string>
#include <vector>

namespace brimolt {

// The type string of the running processor: `types32` on 32-bit processors, `types64` on
// 64-bit ones.
std::string archTypes(const char* types32, const char* types64);

class HookGroup {
  public:
    explicit HookGroup(std::string name) : name_(std::move(name)) {}

    HookGroup& replace(const char* className, const char* selector, objc::IMP replacement, objc::IMP* slot);
    HookGroup& add(const char* className, const char* selector, objc::IMP implementation, std::string types);

    void install() const;
    const std::string& name() const { return name_; }

  private:
    struct Entry {
        std::string className;
        std::string selector;
        bool replaces;
        objc::IMP implementation;
        objc::IMP* slot;
        std::string types;
    };
    std::string name_;
    std::vector<Entry> entries_;
};

} // namespace brimolt
