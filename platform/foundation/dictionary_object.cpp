/*
 * Stores a dictionary as a vector of entries in insertion order, plus a multimap from each key's
 * hash to that entry's index in the vector. find, set and erase all look keys up through indexOf.
 * indexOf walks only the keys that share a hash and compares them by identity, then by isEqual:.
 * Appending keeps every stored index valid. Erasing shifts later entries down, so erase rebuilds
 * the whole multimap afterwards.
 */
#include "foundation/dictionary_object.h"

#include "runtime/runtime.h"

namespace ns {

using namespace objc;

namespace {
NSUInteger hashOf(Object* key) {
    return send<NSUInteger>(key, OBJC_SEL("hash"));
}
} // namespace

std::ptrdiff_t DictionaryObject::indexOf(Object* key, NSUInteger hash) const {
    auto [first, last] = index_.equal_range(hash);
    for (auto it = first; it != last; ++it) {
        Object* stored = entries_[it->second].key.get();
        // Pointer identity is tried first, which skips the message send when the very same key
        // object is looked up. isEqual: goes to the looked-up key, with the stored key as its
        // argument.
        if (stored == key || send<BOOL>(key, OBJC_SEL("isEqual:"), stored))
            return static_cast<std::ptrdiff_t>(it->second);
    }
    return -1;
}

Object* DictionaryObject::find(Object* key) const {
    // A nil key returns nullptr without sending hash to it.
    if (!key || entries_.empty())
        return nullptr;
    std::ptrdiff_t i = indexOf(key, hashOf(key));
    return i < 0 ? nullptr : entries_[static_cast<std::size_t>(i)].value.get();
}

void DictionaryObject::set(Ref<> key, Ref<> value) {
    NSUInteger hash = hashOf(key);
    std::ptrdiff_t i = indexOf(key, hash);
    if (i >= 0) {
        entries_[static_cast<std::size_t>(i)].value = std::move(value);
        return;
    }
    // A new key takes the next free index, which is what keeps the entries in insertion order.
    index_.emplace(hash, entries_.size());
    entries_.push_back({std::move(key), std::move(value), hash});
}

bool DictionaryObject::erase(Object* key) {
    if (!key || entries_.empty())
        return false;
    std::ptrdiff_t i = indexOf(key, hashOf(key));
    if (i < 0)
        return false;
    // Keep the removed entry alive until the storage is consistent again: releasing it may
    // run code that looks at this dictionary.
    Entry removed = std::move(entries_[static_cast<std::size_t>(i)]);
    entries_.erase(entries_.begin() + i);
    // Every entry after the erased one moved down one place. For example, erasing index 1 of 3
    // moves the old index 2 to 1, so each stored index is recomputed.
    reindex();
    return true;
}

void DictionaryObject::clear() {
    std::vector<Entry> old;
    // The entries are moved out first, so the dictionary is already empty and consistent when
    // old's destructor releases them on return.
    old.swap(entries_);
    index_.clear();
}

void DictionaryObject::reindex() {
    index_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i)
        index_.emplace(entries_[i].hash, i);
}

} // namespace ns
