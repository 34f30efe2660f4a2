// NSDictionary: an immutable map from keys (compared with hash and isEqual:) to objects.
#include "foundation/array_object.h"
#include "foundation/dictionary_object.h"
#include "foundation/foundation_support.h"
#include "foundation/foundation_types.h"
#include "foundation/object_description.h"
#include "foundation/property_list_bridge.h"
#include "foundation/string_object.h"
#include "foundation/unicode.h"
#include "runtime/block.h"
#include "runtime/class_builder.h"

namespace ns {

using namespace objc;

namespace {

// A null cls falls back to NSDictionary.
Ref<DictionaryObject> makeDictionary(Class cls) {
    return detail::instantiate<DictionaryObject>(cls ? cls : detail::classNamed("NSDictionary"));
}

// Returns nil when the path is not a string, when the file does not read as a property list, or
// when its root is not a dictionary. Otherwise the root is converted with the receiver's class.
Ref<> readDictionaryFile(id self, id path) {
    const std::u16string* p = stringText(path);
    if (!p)
        return nullptr;
    auto value = readPropertyListFile(unicode::encodeUtf8(*p));
    if (!value || value->kind() != plist::Kind::Dictionary)
        return nullptr;
    return fromPropertyList(*value, detail::receiverClass(self));
}

// Iterates over a copy of from's entries, because set on into would change that same list when
// into and from are one object, as in addEntriesFromDictionary: with self. Keys already in into
// take from's values.
void copyEntries(DictionaryObject* into, const DictionaryObject* from) {
    for (const DictionaryObject::Entry& e : std::vector<DictionaryObject::Entry>(from->entries()))
        into->set(e.key, e.value);
}

// One object is equal to itself at once, and differing counts fail without any lookups. Each key
// of a is looked up in b, and the two values match by pointer identity first, then by isEqual:
// sent to a's value. So distinct but equal value objects still count as the same.
bool sameEntries(const DictionaryObject* a, const DictionaryObject* b) {
    if (a == b)
        return true;
    if (a->entries().size() != b->entries().size())
        return false;
    for (const DictionaryObject::Entry& e : std::vector<DictionaryObject::Entry>(a->entries())) {
        Object* other = b->find(e.key);
        if (!other || (other != e.value.get() && !send<BOOL>(e.value, OBJC_SEL("isEqual:"), other)))
            return false;
    }
    return true;
}

} // namespace

// NSDictionary is backed by DictionaryObject's entry list. Class methods build through the
// receiver's class, and keys are stored as copies.
void installDictionary(Runtime& rt) {
    ClassBuilder(rt, "NSDictionary", "NSObject")
        .native<DictionaryObject>()
        .classMethod("dictionary",
                     [](id self, SEL) -> Ref<> { return makeDictionary(detail::receiverClass(self)); })
        .classMethod("dictionaryWithObject:forKey:",
                     [](id self, SEL sel, id value, id key) -> Ref<> {
                         // Either a nil value or a nil key raises before anything is allocated.
                         if (!value || !key)
                             detail::raise(self, sel, "attempt to insert nil object or key");
                         Ref<DictionaryObject> d = makeDictionary(detail::receiverClass(self));
                         // The key is stored as its copy, so changing the caller's key object
                         // afterwards cannot alter the stored key. The value is kept as given.
                         d->set(send<Ref<>>(key, OBJC_SEL("copy")), Ref<>(value));
                         return d;
                     })
        .classMethod("dictionaryWithObjects:forKeys:",
                     [](id self, SEL sel, ArrayObject* values, ArrayObject* keys) -> Ref<> {
                         // A nil array counts as empty, so two nil arrays give an empty dictionary
                         // while one nil and one non-empty array raise.
                         std::size_t n = values ? values->items.size() : 0;
                         if (n != (keys ? keys->items.size() : 0))
                             detail::raise(self, sel, "count of objects differs from count of keys");
                         Ref<DictionaryObject> d = makeDictionary(detail::receiverClass(self));
                         // A key repeated later in the array replaces the earlier value through
                         // set.
                         for (std::size_t i = 0; i < n; ++i)
                             d->set(send<Ref<>>(keys->items[i], OBJC_SEL("copy")), values->items[i]);
                         return d;
                     })
        .classMethod("dictionaryWithDictionary:",
                     [](id self, SEL, DictionaryObject* other) -> Ref<> {
                         Ref<DictionaryObject> d = makeDictionary(detail::receiverClass(self));
                         if (other)
                             copyEntries(d, other);
                         return d;
                     })
        .classMethod("dictionaryWithContentsOfFile:",
                     [](id self, SEL, id path) { return readDictionaryFile(self, path); })
        .method("initWithDictionary:",
                [](DictionaryObject* self, SEL, DictionaryObject* other) -> Ref<> {
                    if (other)
                        copyEntries(self, other);
                    return Ref<>(self);
                })
        .method("initWithContentsOfFile:",
                [](DictionaryObject* self, SEL, id path) -> Ref<> {
                    // Reads into a temporary built with self's class, copies its entries into self
                    // and drops it. When the read fails, nil is returned instead of self.
                    Ref<> read = readDictionaryFile(object_getClass(self), path);
                    if (!read)
                        return nullptr;
                    copyEntries(self, static_cast<DictionaryObject*>(read.get()));
                    return Ref<>(self);
                })
        .method("count", [](DictionaryObject* self, SEL) -> NSUInteger { return self->entries().size(); })
        .method("objectForKey:",
                [](DictionaryObject* self, SEL, id key) -> Ref<> { return Ref<>(self->find(key)); })
        .method("objectForKeyedSubscript:",
                [](DictionaryObject* self, SEL, id key) -> Ref<> { return Ref<>(self->find(key)); })
        .method("valueForKey:",
                [](DictionaryObject* self, SEL, id key) -> Ref<> { return Ref<>(self->find(key)); })
        .method("allKeys",
                [](DictionaryObject* self, SEL) -> Ref<> {
                    // Keys come out in entries() order, and allValues walks the same order, so
                    // index i of each array pairs up as long as the dictionary is unchanged
                    // between the calls.
                    std::vector<Ref<>> keys;
                    for (auto& e : self->entries())
                        keys.push_back(e.key);
                    return makeArray(std::move(keys));
                })
        .method("allValues",
                [](DictionaryObject* self, SEL) -> Ref<> {
                    std::vector<Ref<>> values;
                    for (auto& e : self->entries())
                        values.push_back(e.value);
                    return makeArray(std::move(values));
                })
        .method("enumerateKeysAndObjectsUsingBlock:",
                [](DictionaryObject* self, SEL sel, id block) {
                    if (!block)
                        detail::raise(self, sel, "block cannot be nil");
                    // Walks a snapshot, so the block may change the dictionary without disturbing
                    // the loop. The block receives the key, the value and a pointer to stop;
                    // setting stop ends the loop after that call.
                    std::vector<DictionaryObject::Entry> entries = self->entries();
                    bool stop = false;
                    for (std::size_t i = 0; i < entries.size() && !stop; ++i)
                        block_call<void>(block, static_cast<id>(entries[i].key.get()),
                                         static_cast<id>(entries[i].value.get()), &stop);
                })
        .method("isEqualToDictionary:",
                [](DictionaryObject* self, SEL, DictionaryObject* other) -> BOOL {
                    return other && sameEntries(self, other);
                })
        .method("isEqual:",
                [](DictionaryObject* self, SEL, id other) -> BOOL {
                    auto* o = native_cast<DictionaryObject>(other);
                    // hash uses only the entry count, which equal dictionaries always share, so
                    // hash stays consistent with this test.
                    return o && sameEntries(self, o);
                })
        .method("hash", [](DictionaryObject* self, SEL) -> NSUInteger { return self->entries().size(); })
        .method("copyWithZone:", [](DictionaryObject* self, SEL, id) -> Ref<> { return Ref<>(self); })
        .method("mutableCopyWithZone:",
                [](DictionaryObject* self, SEL, id) -> Ref<> {
                    // A new NSMutableDictionary with the same keys and value objects; the values
                    // themselves are shared, not copied.
                    Ref<DictionaryObject> d = makeDictionary(detail::classNamed("NSMutableDictionary"));
                    copyEntries(d, self);
                    return d;
                })
        .method("description",
                [](DictionaryObject* self, SEL) -> Ref<> { return makeString(describeCollection(self, 0)); })
        .method("writeToFile:atomically:",
                [](DictionaryObject* self, SEL, id path, BOOL atomically) -> BOOL {
                    // A non-string path returns NO; otherwise the property-list writer does the
                    // work.
                    const std::u16string* p = stringText(path);
                    return p && writePropertyListFile(unicode::encodeUtf8(*p), self, atomically);
                })
        .build();
}

// Adds the methods that change DictionaryObject in place to NSDictionary; capacity arguments are
// accepted and ignored.
void installMutableDictionary(Runtime& rt) {
    ClassBuilder(rt, "NSMutableDictionary", "NSDictionary")
        .classMethod(
            "dictionaryWithCapacity:",
            [](id self, SEL, NSUInteger) -> Ref<> { return makeDictionary(detail::receiverClass(self)); })
        .method(
            "initWithCapacity:", [](DictionaryObject* self, SEL, NSUInteger) -> Ref<> { return Ref<>(self); })
        .method("copyWithZone:",
                [](DictionaryObject* self, SEL, id) -> Ref<> {
                    // Returns a separate dictionary of makeDictionary's default class, so later
                    // changes to the receiver do not show in the copy.
                    Ref<DictionaryObject> d = makeDictionary(nullptr);
                    copyEntries(d, self);
                    return d;
                })
        .method("setObject:forKey:",
                [](DictionaryObject* self, SEL sel, id value, id key) {
                    // A nil key always raises. A nil value raises with the key's text in the
                    // message, or "?" when the key is not a string.
                    if (!key)
                        detail::raise(self, sel, "key cannot be nil");
                    if (!value)
                        detail::raise(self, sel,
                                      "object cannot be nil (key: " +
                                          ns::unicode::encodeUtf8(stringText(key) ? *stringText(key) : u"?") +
                                          ")");
                    self->set(send<Ref<>>(key, OBJC_SEL("copy")), Ref<>(value));
                })
        .method("setObject:forKeyedSubscript:",
                [](DictionaryObject* self, SEL sel, id value, id key) {
                    // Subscript assignment with a nil value removes the key instead of raising; a
                    // nil key still raises.
                    if (!key)
                        detail::raise(self, sel, "key cannot be nil");
                    if (!value)
                        self->erase(key);
                    else
                        self->set(send<Ref<>>(key, OBJC_SEL("copy")), Ref<>(value));
                })
        .method("setValue:forKey:",
                [](DictionaryObject* self, SEL sel, id value, id key) {
                    // Follows the same rules as subscript assignment: a nil value removes the key.
                    if (!key)
                        detail::raise(self, sel, "key cannot be nil");
                    if (!value)
                        self->erase(key);
                    else
                        self->set(send<Ref<>>(key, OBJC_SEL("copy")), Ref<>(value));
                })
        .method("removeObjectForKey:",
                [](DictionaryObject* self, SEL sel, id key) {
                    // A nil key raises; a key that is not present goes straight to erase.
                    if (!key)
                        detail::raise(self, sel, "key cannot be nil");
                    self->erase(key);
                })
        .method("removeObjectsForKeys:",
                [](DictionaryObject* self, SEL, ArrayObject* keys) {
                    // A nil array removes nothing; each listed key is erased in turn.
                    if (!keys)
                        return;
                    for (const Ref<>& key : std::vector<Ref<>>(keys->items))
                        self->erase(key);
                })
        .method("removeAllObjects", [](DictionaryObject* self, SEL) { self->clear(); })
        .method("addEntriesFromDictionary:",
                [](DictionaryObject* self, SEL, DictionaryObject* other) {
                    // A nil other adds nothing; keys already present take the other dictionary's
                    // values.
                    if (other)
                        copyEntries(self, other);
                })
        .build();
}

} // namespace ns
