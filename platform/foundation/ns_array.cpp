// NSArray: an ordered, immutable list of objects.
#include "foundation/array_object.h"
#include "foundation/foundation_support.h"
#include "foundation/foundation_types.h"
#include "foundation/object_description.h"
#include "foundation/property_list_bridge.h"
#include "foundation/string_object.h"
#include "foundation/unicode.h"
#include "runtime/block.h"
#include "runtime/class_builder.h"

#include <algorithm>

namespace ns {

using namespace objc;

// A null cls falls back to NSArray. The derived-array methods below call this without a class, so
// their results are plain NSArray even for a mutable receiver.
Ref<ArrayObject> makeArray(std::vector<Ref<>> items, Class cls) {
    Ref<ArrayObject> a = detail::instantiate<ArrayObject>(cls ? cls : detail::classNamed("NSArray"));
    a->items = std::move(items);
    return a;
}

// This answers nil for nil and for objects without ArrayObject storage. Otherwise the pointer
// refers to the live object's vector.
const std::vector<Ref<>>* arrayItems(Object* obj) {
    auto* a = native_cast<ArrayObject>(obj);
    return a ? &a->items : nullptr;
}

namespace {

// A nil a that differs from b is unequal, with no message sent. When a is non-nil, b may still be
// nil and is passed to isEqual: as is.
bool equalObjects(Object* a, Object* b) {
    return a == b || (a && send<BOOL>(a, OBJC_SEL("isEqual:"), b));
}

// For example, index 5 in 3 items gives "index 5 beyond bounds [0 .. 2]". The empty case has its
// own text, so count - 1 never wraps around.
std::string boundsText(NSUInteger index, std::size_t count) {
    if (count == 0)
        return "index " + std::to_string(index) + " beyond bounds for empty array";
    return "index " + std::to_string(index) + " beyond bounds [0 .. " + std::to_string(count - 1) + "]";
}

// A non-string path, an unreadable file or a top level that is not an array answers nil. The
// receiver's class is passed to fromPropertyList when building the result.
Ref<> readArrayFile(id self, id path) {
    const std::u16string* p = stringText(path);
    if (!p)
        return nullptr;
    auto value = readPropertyListFile(unicode::encodeUtf8(*p));
    if (!value || value->kind() != plist::Kind::Array)
        return nullptr;
    return fromPropertyList(*value, detail::receiverClass(self));
}

// Elements are compared pairwise, in order, with equalObjects, so [a, b] is not equal to [b, a].
bool sameElements(const ArrayObject* a, const ArrayObject* b) {
    if (a == b)
        return true;
    if (a->items.size() != b->items.size())
        return false;
    for (std::size_t i = 0; i < a->items.size() && i < b->items.size(); ++i)
        if (!equalObjects(a->items[i], b->items[i]))
            return false;
    return true;
}

} // namespace

// Registers NSArray with ArrayObject as native storage. Every method below reads or copies that
// object's item vector.
void installArray(Runtime& rt) {
    ClassBuilder(rt, "NSArray", "NSObject")
        .native<ArrayObject>()
        .classMethod("array",
                     [](id self, SEL) -> Ref<> { return makeArray({}, detail::receiverClass(self)); })
        .classMethod("arrayWithObject:",
                     [](id self, SEL sel, id obj) -> Ref<> {
                         // A nil element raises rather than producing an empty array.
                         if (!obj)
                             detail::raise(self, sel, "object cannot be nil");
                         return makeArray({Ref<>(obj)}, detail::receiverClass(self));
                     })
        .classMethod("arrayWithArray:",
                     [](id self, SEL, ArrayObject* other) -> Ref<> {
                         // A nil other array gives an empty array instead of raising.
                         return makeArray(other ? other->items : std::vector<Ref<>>{},
                                          detail::receiverClass(self));
                     })
        .classMethod("arrayWithContentsOfFile:",
                     [](id self, SEL, id path) { return readArrayFile(self, path); })
        .method("initWithArray:",
                [](ArrayObject* self, SEL, ArrayObject* other) -> Ref<> {
                    // A nil argument leaves the receiver's items unchanged; otherwise the other
                    // array's items are copied.
                    if (other)
                        self->items = std::vector<Ref<>>(other->items);
                    return Ref<>(self);
                })
        .method("initWithContentsOfFile:",
                [](ArrayObject* self, SEL, id path) -> Ref<> {
                    // The instance's class is passed as the receiver, so readArrayFile builds with
                    // that class. Only the items are copied into self.
                    Ref<> read = readArrayFile(object_getClass(self), path);
                    if (!read)
                        return nullptr;
                    self->items = static_cast<ArrayObject*>(read.get())->items;
                    return Ref<>(self);
                })
        .method("count", [](ArrayObject* self, SEL) -> NSUInteger { return self->items.size(); })
        .method("objectAtIndex:",
                [](ArrayObject* self, SEL sel, NSUInteger index) -> Ref<> {
                    // NSUInteger cannot be negative, so a single upper check covers every bad
                    // index. For example, index 3 in 3 items raises.
                    if (index >= self->items.size())
                        detail::raise(self, sel, boundsText(index, self->items.size()));
                    return self->items[index];
                })
        .method("objectAtIndexedSubscript:",
                [](ArrayObject* self, SEL sel, NSUInteger index) -> Ref<> {
                    // This uses the same bounds rule and message as objectAtIndex:.
                    if (index >= self->items.size())
                        detail::raise(self, sel, boundsText(index, self->items.size()));
                    return self->items[index];
                })
        .method("firstObject",
                [](ArrayObject* self, SEL) -> Ref<> {
                    // An empty array answers nil instead of raising.
                    return self->items.empty() ? nullptr : self->items.front();
                })
        .method("lastObject",
                [](ArrayObject* self, SEL) -> Ref<> {
                    return self->items.empty() ? nullptr : self->items.back();
                })
        .method("containsObject:",
                [](ArrayObject* self, SEL, id obj) -> BOOL {
                    // obj is the receiver of isEqual:, so a nil obj never matches.
                    for (std::size_t i = 0; i < self->items.size(); ++i)
                        if (equalObjects(obj, self->items[i]))
                            return YES;
                    return NO;
                })
        .method("indexOfObject:",
                [](ArrayObject* self, SEL, id obj) -> NSUInteger {
                    // The first equal element wins; NSNotFound means no match.
                    for (std::size_t i = 0; i < self->items.size(); ++i)
                        if (equalObjects(obj, self->items[i]))
                            return i;
                    return NSNotFound;
                })
        .method("indexOfObjectIdenticalTo:",
                [](ArrayObject* self, SEL, id obj) -> NSUInteger {
                    // Only pointer identity counts here; isEqual: is never sent.
                    for (std::size_t i = 0; i < self->items.size(); ++i)
                        if (self->items[i].get() == obj)
                            return i;
                    return NSNotFound;
                })
        .method("arrayByAddingObject:",
                [](ArrayObject* self, SEL sel, id obj) -> Ref<> {
                    // The receiver is unchanged; the result is a new NSArray.
                    if (!obj)
                        detail::raise(self, sel, "object cannot be nil");
                    std::vector<Ref<>> items = self->items;
                    items.emplace_back(obj);
                    return makeArray(std::move(items));
                })
        .method("arrayByAddingObjectsFromArray:",
                [](ArrayObject* self, SEL, ArrayObject* other) -> Ref<> {
                    // A nil other array gives a plain copy of the receiver.
                    std::vector<Ref<>> items = self->items;
                    if (other)
                        items.insert(items.end(), other->items.begin(), other->items.end());
                    return makeArray(std::move(items));
                })
        .method("subarrayWithRange:",
                [](ArrayObject* self, SEL sel, NSRange r) -> Ref<> {
                    // Comparing length with n - location avoids overflow in location + length.
                    // With n = 5, {3, 2} passes and {3, 3} raises. {5, 0} passes and gives an
                    // empty array.
                    std::size_t n = self->items.size();
                    if (r.location > n || r.length > n - r.location)
                        detail::raise(self, sel,
                                      "range {" + std::to_string(r.location) + ", " +
                                          std::to_string(r.length) + "} extends beyond bounds [0 .. " +
                                          std::to_string(n ? n - 1 : 0) + "]");
                    return makeArray(std::vector<Ref<>>(
                        self->items.begin() + static_cast<std::ptrdiff_t>(r.location),
                        self->items.begin() + static_cast<std::ptrdiff_t>(r.location + r.length)));
                })
        .method("componentsJoinedByString:",
                [](ArrayObject* self, SEL, id separator) -> Ref<> {
                    // A nil separator joins with nothing between elements. Each element adds its
                    // description text; a non-string description adds nothing. For example, [1, 2]
                    // with ", " gives "1, 2".
                    const std::u16string* sep = stringText(separator);
                    std::u16string out;
                    std::vector<Ref<>> items = self->items;
                    for (std::size_t i = 0; i < items.size(); ++i) {
                        if (i && sep)
                            out += *sep;
                        Ref<> d = send<Ref<>>(items[i], OBJC_SEL("description"));
                        if (const std::u16string* t = stringText(d))
                            out += *t;
                    }
                    return makeString(std::move(out));
                })
        .method("sortedArrayUsingSelector:",
                [](ArrayObject* self, SEL, SEL comparator) -> Ref<> {
                    // The comparator is sent to a with b. Only NSOrderedAscending counts as less,
                    // and the sort is stable, so equal elements keep their order.
                    std::vector<Ref<>> items = self->items;
                    std::stable_sort(items.begin(), items.end(), [&](const Ref<>& a, const Ref<>& b) {
                        return send<NSComparisonResult>(a, comparator, b.get()) == NSOrderedAscending;
                    });
                    return makeArray(std::move(items));
                })
        .method("enumerateObjectsUsingBlock:",
                [](ArrayObject* self, SEL sel, id block) {
                    // The block receives each object, its index and a pointer to stop. The loop
                    // runs over a snapshot and ends once the block sets stop.
                    if (!block)
                        detail::raise(self, sel, "block cannot be nil");
                    std::vector<Ref<>> items = self->items;
                    bool stop = false;
                    for (std::size_t i = 0; i < items.size() && !stop; ++i)
                        block_call<void>(block, static_cast<id>(items[i].get()), NSUInteger{i}, &stop);
                })
        .method("makeObjectsPerformSelector:",
                [](ArrayObject* self, SEL, SEL action) {
                    // This iterates over a copy of the items, so an action that changes the array
                    // does not disturb the loop. Each action is performed with no arguments.
                    for (const Ref<>& item : std::vector<Ref<>>(self->items))
                        objc_perform(item, action, nullptr, nullptr, 0);
                })
        .method("isEqualToArray:",
                [](ArrayObject* self, SEL, ArrayObject* other) -> BOOL {
                    return other && sameElements(self, other);
                })
        .method("isEqual:",
                [](ArrayObject* self, SEL, id other) -> BOOL {
                    // Any object with ArrayObject storage can match, including a mutable array
                    // with equal elements.
                    auto* o = native_cast<ArrayObject>(other);
                    return o && sameElements(self, o);
                })
        .method("hash", [](ArrayObject* self, SEL) -> NSUInteger { return self->items.size(); })
        .method("copyWithZone:", [](ArrayObject* self, SEL, id) -> Ref<> { return Ref<>(self); })
        .method("mutableCopyWithZone:",
                [](ArrayObject* self, SEL, id) -> Ref<> {
                    // The new NSMutableArray holds references to the same element objects; it does
                    // not copy them.
                    return makeArray(self->items, detail::classNamed("NSMutableArray"));
                })
        .method("description",
                [](ArrayObject* self, SEL) -> Ref<> { return makeString(describeCollection(self, 0)); })
        .method("writeToFile:atomically:",
                [](ArrayObject* self, SEL, id path, BOOL atomically) -> BOOL {
                    // A nil or non-string path answers NO without writing.
                    const std::u16string* p = stringText(path);
                    return p && writePropertyListFile(unicode::encodeUtf8(*p), self, atomically);
                })
        .build();
}

} // namespace ns
