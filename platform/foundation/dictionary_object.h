#pragma once
// Native storage of NSDictionary and NSMutableDictionary. Keys are compared with the runtime's
// `hash` and `isEqual:` (strings by content) and kept in insertion order, so enumeration and
// allKeys are deterministic.
#include "runtime/object.h"
#include "runtime/types.h"

#include <unordered_map>
#include <vector>

namespace ns {

struct DictionaryObject : objc::Object {
    struct Entry {
        objc::Ref<> key;
        objc::Ref<> value;
        objc::NSUInteger hash;
    };

    const std::vector<Entry>& entries() const { return entries_; }
    objc::Object* find(objc::Object* key) const;
    // Stores `key` as given (callers copy keys first, as the platform does).
    void set(objc::Ref<> key, objc::Ref<> value);
    bool erase(objc::Object* key);
    void clear();

  private:
    std::ptrdiff_t indexOf(objc::Object* key, objc::NSUInteger hash) const;
    void reindex();
    std::vector<Entry> entries_;
    std::unordered_multimap<objc::NSUInteger, std::size_t> index_;
};

} // namespace ns
